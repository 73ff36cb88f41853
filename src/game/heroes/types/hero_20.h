#pragma once

#include "game/heroes/hero.h"

namespace game {

struct Buff;

// Tetra: wins weapons for two extra hands by building towers. Each hand attacks by itself, with the attack
// index 1 on the left and 2 on the right.
class Hero_20 : public Hero {
public:
    // How good a weapon in an extra hand is.
    struct Data {
        int per = 0;     // Its weight in the draw.
        float aspd = 0;  // Factors on the weapon's pace and attack.
        float att = 0;
    };

    static const Data& GetData(int grade);
    static int GetRandGrade();

    void Load(const Element& element) override;
    void OnCreate() override;
    void Tick() override;
    void SetHero(const HeroSetup& setup) override;
    void SetStat() override;
    void Cheat() override { ShowWeaponBuff(); }

    std::unique_ptr<BattleData> InitBattleData() const override;
    float GetBasicAtt(int idx = 0) const override;
    float GetBasicAspd(int idx = 0) const override;
    float GetRange(int idx = 0) const override;
    void ResetCoolTime(int idx = 0) override;

    bool IsWeapon(bool left) const { return WeaponOf(left ? kLeft : kRight) != nullptr; }
    // Whether the next weapon goes to the left hand.
    bool LeftOrRight() const;

private:
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;

    // One hand's share of the battle record.
    struct Numbers {
        float& coolTime;
        float& aspd;
        float& att;
        float& range;
    };

    void TowerBuilt(Tower& tower, bool built) override;
    void WeaponAttack(const Monsters& listMon, int idx) override;
    void HeroWeaponAspdChanged() override;

    void ShowWeaponBuff();
    void BuffChanged(const Buff& buff);
    void SetWeapon(ItemType type, int grade, bool left);

    BattleData_Hero20_Weapon& GetBattleData_20() const;
    Numbers NumbersOf(int hand) const;
    // Null for an empty hand, and for an index that is no extra hand's.
    HeroWeapon* WeaponOf(int hand) const;

    Handle<Node> trLeftHand;
    Handle<Node> trRightHand;
    Handle<HeroWeapon> _leftWeapon1;
    Handle<HeroWeapon> _rightWeapon2;
    bool _rightHandActivated = false;
    int _towerBuiltCnt = 0;
};

}  // namespace game
