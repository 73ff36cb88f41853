#pragma once

#include <vector>

#include "game/heroes/hero.h"

namespace game {

class Trigger2D;

// Sprocket: is offered upgrades of its own as the waves go by, and draws power from the towers near it.
class Hero_15 : public Hero {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void SetHero(const HeroSetup& setup) override;
    float GetAtt(int idx = 0) const override;

    // Leaves it a hundredth of its HP, for developers.
    void HpCheat() { SetHp(GetFullHp() / 100); }

private:
    void WaveChanged(int wave) override;
    // The buff cards that name this hero in their column "Etc".
    std::vector<BuffType> GetHeroBuffs() const;

    Handle<Trigger2D> _find_tower;
    int cnt = 0;  // Towers in that area.
};

}  // namespace game
