#pragma once

#include "game/battle/monsters/monster.h"

namespace game {

// Flies straight at the nexus, over towers and obstructions.
class Monster_Fly : public Monster {
public:
    Monster_Fly() { monType = MonType::Fly; }

    void Load(const Element& element) override;
    void FixedTick() override;

protected:
    Vec2 vDir() const override { return _vDir; }

private:
    // Draws it over the other flyers.
    void Depth_1();
    void FlyTo(Vec2 goal);

    Vec2 _vDir;
};

}  // namespace game
