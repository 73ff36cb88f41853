#pragma once

#include <vector>

#include "game/towers/tower.h"

namespace game {

class HeroWeapon;

// Smoke Double: a straw figure of the hero, which fights with the hero's weapon and numbers while the hero
// touches it, and throws stars all round while the hero's smoke covers it too.
class Tower_Hero_19 : public Tower {
public:
    void Load(const Element& element) override;
    void SetUnit(const UnitParams& parameters) override;
    void SetStat() override;
    void MyDestroyed() override;
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override;

    bool IsLock() const override { return Tower::IsLock() || !_isActivatedByHero; }
    // The hero's own hit, so its kills count for the hero.
    SetDamageInfo GetAttInfo(DamageType damageType = DamageType::None, int idx = 0) override;
    float GetAtt(int idx = 0) const override;
    float GetAspd(int idx = 0) const override;

    void CollideWithHero(bool collide);
    void CollideWithFog(bool collide);

private:
    void PlayAnimation(std::string_view anim) override;
    void Update_Battle() override;
    void Attack() override;

    // The share of the hero's attack speed that it has.
    float aspdDown() const;
    float LevelFactor() const { return 1 + 0.5f * static_cast<float>(lv); }
    void EquipItem();
    void TuneWeapon();
    void ThrowStars();

    Handle<HeroWeapon> _heroWeapon;
    Handle<Node> trWeapon;
    Handle<Node> trImage;
    std::vector<Handle<Node>> listShoots;
    bool _isActivatedByHero = false;
    bool _isActivatedByFog = false;
    float second = 0;  // Until the next stars.
};

}  // namespace game
