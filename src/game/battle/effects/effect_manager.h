#pragma once

#include "game/battle/effects/effect_base.h"
#include "game/foundation/pool_generic.h"

namespace game {

class Ef_BonusSkill;

// Marks a node as the scene's root for effects that belong to no unit: <EfTr type="World"/>.
class EfTr : public Component {
public:
    void Load(const Element& element) override;
    void OnCreate() override;

    // Throws when the scene has none of that type.
    static Node* GetTr(EfTrType type);

private:
    EfTrType efTrType = EfTrType::World;
};

// The pool of visual effects.
class EffectManager : public PoolGeneric<EffectBase, Ef_Type> {
public:
    // Throws outside a battle.
    static EffectManager* instance();

    void OnCreate() override;
    void Return(EffectBase* effect, Ef_Type type) override;

    template <class T = EffectBase>
    static T* ShowEf(Ef_Type type, Node* parent) {
        return instance()->Show(type, parent)->As<T>();
    }
    // At a point of the battlefield.
    template <class T = EffectBase>
    static T* ShowAt(Ef_Type type, Vec2 position) {
        T* effect = ShowEf<T>(type, EfTr::GetTr(EfTrType::World));
        effect->SetPos(position);
        return effect;
    }
    static void Return(EffectBase* effect);
    // The banner that was shown last, which may have ended since; null before the first.
    static Ef_BonusSkill* GetEfBonus();

private:
    EffectBase* Show(Ef_Type type, Node* parent);

    Handle<EffectBase> efBonus;
};

}  // namespace game
