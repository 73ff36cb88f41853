/*
 * Lets the hero fight with up to two extra weapons, one in each hand, beside the main one.
 * ShowWeaponBuff makes an offer, the pick comes back through BuffChanged, and SetWeapon creates
 * the weapon and has SetStat work out its numbers. Tick then attacks with each hand whose cooldown
 * has run out. Index 0 is the main weapon, and NumbersOf maps each index to its own fields in the
 * battle data, which the getters, SetStat and ResetCoolTime share.
 */
#include "game/heroes/types/hero_20.h"

#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/stats/buff_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/hero_units.h"
#include "game/heroes/weapons/hero_weapon.h"

namespace game {
namespace {

using Grades = std::array<Hero_20::Data, 4>;

constexpr Grades kGrades{{{40, 0.5f, 1}, {50, 0.7f, 1.5f}, {16, 0.85f, 3}, {4, 1, 5}}};
// Only the weights differ from the table above: the lowest grade falls from 40 to 12 and the
// highest rises from 4 to 8. A weapon keeps its grade as an index, so its factors stay the same
// whichever table is current.
constexpr Grades kLuckyGrades{{{12, 0.5f, 1}, {60, 0.7f, 1.5f}, {25, 0.85f, 3}, {8, 1, 5}}};
constexpr float kFirstOfferDelay = 1;
constexpr float kFirstAttackDelay = 1;

const Grades& CurrentGrades() {
    return StatManager::IsStat(StatType::Hero120_2) ? kLuckyGrades : kGrades;
}

}  // namespace

REGISTER_COMPONENT(Hero_20);

const Hero_20::Data& Hero_20::GetData(int grade) {
    // The bounds are checked: a grade outside 0 to 3 throws instead of reading past the table.
    return CurrentGrades().at(static_cast<size_t>(grade));
}

// The weights are listed in grade order, so the index picked is the grade itself, as GetData
// expects.
int Hero_20::GetRandGrade() {
    std::vector<int> weights;
    for (const Data& grade : CurrentGrades()) {
        weights.push_back(grade.per);
    }
    return MainUiHelper::Pick_Among_Possibility(weights);
}

void Hero_20::Load(const Element& element) {
    Hero::Load(element);
    trLeftHand = node()->Find("trLeftHand");
    trRightHand = node()->Find("trRightHand");
}

void Hero_20::OnCreate() {
    Hero::OnCreate();
    EventManager::Add_Event<UEventType::BuffChanged>(this, &Hero_20::BuffChanged);
}

void Hero_20::SetHero(const HeroSetup& setup) {
    Hero::SetHero(setup);
    BuffManager::AddCondition({BuffType::Hero_20_Weapon_Add});
    // Read once here, so the choice between one hand and two stays fixed until the hero is set
    // again.
    _rightHandActivated = StatManager::IsStat(StatType::Hero120_4);
    if (_rightHandActivated) {
        Timer::After(this, kFirstOfferDelay, [this] { ShowWeaponBuff(); });
    }
}

void Hero_20::TowerBuilt(Tower& tower, bool built) {
    Hero::TowerBuilt(tower, built);
    // The counter moves only when a tower was really built, since the first test shields it, and
    // it includes the current tower.
    if (built && IsEveryNth(++_towerBuiltCnt, StatManager::GetStat(StatType::Hero120_3, 0, Value(1)))) {
        ShowWeaponBuff();
    }
}

// Tells which hand the next pick will fill, true for the left. With both hands in use, counts of
// 0, 1, 2 give left, right, left. BuffChanged tests for odd instead, because its count is already
// one higher; the two must change together.
bool Hero_20::LeftOrRight() const {
    return !_rightHandActivated || BuffManager::GetBuffCnt(BuffType::Hero_20_Weapon_Add) % 2 == 0;
}

void Hero_20::ShowWeaponBuff() {
    std::vector<Buff_Select> offers;
    offers.reserve(HeroManager::kOffers);
    for (int i = 0; i < HeroManager::kOffers; ++i) {
        // Each entry is drawn on its own, so an offer may repeat itself. The weapon type and the
        // grade travel in the buff's two extra values, and BuffChanged reads them back as etc and
        // etc2.
        offers.push_back(
            {BuffType::Hero_20_Weapon_Add, ToInt(HeroUnits::GetRandWeaponType()), GetRandGrade()});
    }
    if (StatManager::IsStat(StatType::SkipBuff)) {
        return HeroManager::GetRandBuff(HeroManager::kOffers, std::move(offers));
    }
    EventManager::Invoke_Event<UEventType::OfferBuffs>(
        BuffChoice{.picks = 1,
                   .offer = std::move(offers),
                   .skippable = true,
                   .title = Lan::Get("Str_SelectWeapon"),
                   .extra = "(" + Lan::Get(LeftOrRight() ? "Str_LeftHand" : "Str_RightHand") + ")"});
}

void Hero_20::BuffChanged(const Buff& buff) {
    if (buff.buffType != BuffType::Hero_20_Weapon_Add) {
        return;
    }
    // The count already includes this pick.
    SetWeapon(ItemType{buff.etc}, buff.etc2, !_rightHandActivated || buff.count % 2 == 1);
    if (StatManager::IsStat(StatType::Hero120_3)) {
        Timer::NextFrame(this, GrantBuff);
    }
    StatManager::AddStat(StatType::All_AttPerUp_InGame,
                         {StatManager::ID_Static, StatManager::GetStat(StatType::Hero120_1)});
    StatManager::AddStat(StatType::Tower_AttPerUp, {StatManager::ID_Static, Value(2)});
    // The towers have answered this pick already, without that bonus.
    EventManager::Invoke_Event<UEventType::TowerStatChanged>();
}

void Hero_20::SetWeapon(ItemType type, int grade, bool left) {
    // A reference to the field, so the assignment below replaces the weapon held in that hand.
    Handle<HeroWeapon>& held = left ? _leftWeapon1 : _rightWeapon2;
    // The old one is only hidden, since its shots may still be on their way.
    if (held) {
        held->node()->SetActive(false);
    }
    const ItemData::Item item = GameManager::_outGameData().GetItem(type);
    held = HeroItem_InGame::Create(item, this, left ? trLeftHand : trRightHand)->node()->Get<HeroWeapon>();
    held->_grade = grade;
    const int hand = left ? kLeft : kRight;
    held->SetIdx(hand);
    // Overwrites what the former weapon left, so a new one waits a second before its first attack.
    NumbersOf(hand).coolTime = kFirstAttackDelay;
    // Comes last, since it reads the grade just stored on the weapon.
    SetStat();
}

void Hero_20::SetStat() {
    Hero::SetStat();
    for (const int hand : {kLeft, kRight}) {
        if (const HeroWeapon* weapon = WeaponOf(hand)) {
            const Data& grade = GetData(weapon->_grade);
            // Holds references into the battle data, so the assignments below write there although
            // this object is const.
            const Numbers numbers = NumbersOf(hand);
            // A hand's attack starts from its grade and ends with the weapon, the other way round from the
            // main weapon's.
            const AttackFactors factors =
                AttackFactorsWith(StatManager::GetStat(StatType::Hero_AttPerUp_InGame));
            numbers.att = grade.att * factors.down * factors.multiply * factors.picked * factors.owned *
                          weapon->GetAtt();
            // An interval, so a lower grade factor slows the hand: 1.2 seconds at 0.5 becomes 2.4,
            // and at 1 it stays 1.2.
            numbers.aspd = IntervalWith(*weapon) / grade.aspd;
            numbers.range = weapon->GetRange();
        }
    }
    // Only now are the hands' new intervals in place for the animations to read.
    HeroWeaponAspdChanged();
}

void Hero_20::Tick() {
    Hero::Tick();
    for (const int hand : {kLeft, kRight}) {
        // Whether the hero can act is asked again for each hand, as the first attack may have
        // changed it.
        if (CanAct() && WeaponOf(hand) && NumbersOf(hand).coolTime <= 0) {
            Attack(hand);
        }
    }
}

void Hero_20::WeaponAttack(const Monsters& listMon, int idx) {
    // The base class knows only the main weapon; the hands are served here, and an empty one is
    // passed over.
    if (idx == 0) {
        Hero::WeaponAttack(listMon, idx);
    } else if (HeroWeapon* weapon = WeaponOf(idx)) {
        weapon->Attack(listMon);
    }
}

void Hero_20::HeroWeaponAspdChanged() {
    Hero::HeroWeaponAspdChanged();
    for (const int hand : {kLeft, kRight}) {
        if (HeroWeapon* weapon = WeaponOf(hand)) {
            weapon->SetAnimAttackSpeed(GetAspd(hand));
        }
    }
}

std::unique_ptr<BattleData> Hero_20::InitBattleData() const {
    return std::make_unique<BattleData_Hero20_Weapon>();
}

BattleData_Hero20_Weapon& Hero_20::GetBattleData_20() const {
    // The cast holds because InitBattleData creates exactly this type, so the two must be changed
    // together.
    return static_cast<BattleData_Hero20_Weapon&>(GetBattleData());
}

// Returns references to the fields, not copies. Any index other than the two hands falls to the
// main weapon.
Hero_20::Numbers Hero_20::NumbersOf(int hand) const {
    BattleData_Hero20_Weapon& record = GetBattleData_20();
    switch (hand) {
    case kLeft:
        return {record.coolTime1, record.aspd1, record.att1, record.Range1};
    case kRight:
        return {record.coolTime2, record.aspd2, record.att2, record.Range2};
    default:
        return {record.coolTime, record.aspd, record.att, record.range};
    }
}

// Null for an empty hand and also for the main weapon's index, so callers have to test the result.
HeroWeapon* Hero_20::WeaponOf(int hand) const {
    return hand == kLeft ? _leftWeapon1.Get() : hand == kRight ? _rightWeapon2.Get() : nullptr;
}

float Hero_20::GetBasicAtt(int idx) const {
    return NumbersOf(idx).att;
}

float Hero_20::GetBasicAspd(int idx) const {
    return NumbersOf(idx).aspd;
}

float Hero_20::GetRange(int idx) const {
    return NumbersOf(idx).range;
}

void Hero_20::ResetCoolTime(int idx) {
    // Uses GetAspd rather than the basic interval stored by SetStat, and touches only the cooldown
    // of this index.
    NumbersOf(idx).coolTime = GetAspd(idx);
}

}  // namespace game
