#include "engine/scene/world.h"
#include "game/heroes/types/hero_20.h"
#include "game/heroes/weapons/hero_weapon.h"
#include "hero_test.h"

namespace game {
namespace {

using TwoHands = HeroTest;

// A hand's attack is the product of its grade, the curses' cut, the multiplier, the picked and the owned
// bonuses and then the weapon, in that order, so that every player of the battle rounds it alike. Every
// pick goes to the left hand while the right one is closed.
TEST_F(TwoHands, AHandsAttackTakesItsFactorsInItsOwnOrder) {
    Use(UnitType::Hero_20);
    loadout.l_AllItems = {loadout.l_items.front()};
    StartBattle();
    AddStat(StatType::SkipBuff, {1});
    AddStat(StatType::Hero_AttPerUp, {1});
    AddStat(StatType::All_Att_Multiply, {1.7f});
    AddStat(StatType::HeroAttDown, {1});
    const auto stat = [](StatType type, float otherwise = 0) {
        return StatManager::GetStat(type, 0, otherwise);
    };
    auto& record = dynamic_cast<BattleData_Hero20_Weapon&>(hero()->GetBattleData());
    for (const int grade : {1, 2}) {
        SCOPED_TRACE(grade);
        EventManager::Invoke_Event<UEventType::OnClickBuff>(
            Buff_Select{BuffType::Hero_20_Weapon_Add, ToInt(ItemType::Sword), grade});
        const float owned = 1 + (stat(StatType::Hero_AttPerUp) + stat(StatType::All_AttPerUp)) / 100;
        const float picked = 1 + (BuffManager::GetBuffValue(BuffType::HeroAttPerUp, 0, 1) +
                                  stat(StatType::Hero_AttPerUp_InGame)) /
                                     100;
        const float weapon = engine::World::FindComponent<HeroWeapon>()->GetAtt();
        float expected = Hero_20::GetData(grade).att;
        expected *= 1 - stat(StatType::HeroAttDown) / 100;
        expected *= stat(StatType::All_Att_Multiply, 1);
        expected *= picked;
        expected *= owned;
        expected *= weapon;
        EXPECT_EQ(record.att1, expected);
    }
}

}  // namespace
}  // namespace game
