#pragma once

#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "support/battle_test.h"

namespace game {

// A quiet battle with dummies: units that count as a hero or a tower, and do nothing but take what comes.
class CombatTest : public BattleTest {
protected:
    static constexpr float kDummyHp = 1000;

    // `kind` is "Hero" or "Tower".
    static BattleUnit* Dummy(std::string_view kind, Vec2 point) {
        const std::string name = fmt::format("Dummy{}", kind);
        if (!Templates::Exists(name)) {
            Templates::Define(
                name,
                fmt::format(R"(<CircleCollider with="Unit" tag="{0}" layer="{0}" radius="0.4"/>)", kind));
        }
        auto* unit = Instantiate(name, nullptr, point)->Get<BattleUnit>();
        unit->SetStat();
        unit->SetFullHp(kDummyHp);
        unit->SetHp(kDummyHp);
        unit->SetAspd(1);
        return unit;
    }

    static float Lost(const BattleUnit* unit) { return unit->GetFullHp() - unit->GetHp(); }

    // The components of that kind that are on the field now.
    template <class T>
    static std::vector<T*> Shown() {
        return World::Scene()->AllInChildren<T>(false);
    }
};

}  // namespace game
