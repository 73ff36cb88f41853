#pragma once

namespace game {

// A unit's numbers as they stand, before crowd control changes them.
class BattleData {
public:
    virtual ~BattleData() = default;

    // Counts the cooldown down by this frame's time.
    virtual void TimeFlow();
    // 1 for a unit without hit points.
    float GetHpRatio() const;
    bool Is_Dead() const { return hp <= 0; }

    float fullHp = 0;
    float hp = 0;
    float att = 0;
    float moveSpeed = 0;
    float aspd = 0;      // Seconds between attacks.
    float coolTime = 0;  // Seconds until the next one.
    float range = 0;
    float cri = 0;     // Chance in percent.
    float criDmg = 0;  // Percent added by a critical hit.
};

// The numbers of a hero with a weapon in each hand: 1 is the left, 2 the right.
class BattleData_Hero20_Weapon : public BattleData {
public:
    void TimeFlow() override;

    float coolTime1 = 0;
    float coolTime2 = 0;
    float aspd1 = 0;
    float aspd2 = 0;
    float att1 = 0;
    float att2 = 0;
    float Range1 = 0;
    float Range2 = 0;
};

}  // namespace game
