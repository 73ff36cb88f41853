/*
 * Lets a figure fight with the hero's main weapon and numbers. SetUnit equips the weapon; SetStat
 * takes speed, range and critical numbers from the hero, while attack is read from the hero at
 * each call. Two contact flags steer the rest: the hero's touch unlocks the tower, and the fog's
 * touch lets Update_Battle count down to the next stars. The weapon is told its attack speed
 * rather than asking for it, so AddCC and RemoveCC pass it on again.
 */
#include "game/towers/types/tower_hero_19.h"

#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/shots.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/item_helper.h"
#include "game/foundation/chart.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/weapons/hero_weapon.h"
#include "game/towers/tower_manager.h"

namespace game {

REGISTER_COMPONENT(Tower_Hero_19);

namespace {

constexpr float kMinWeaponInterval = 0.0625f;
constexpr float kStarInterval = 1;
constexpr float kStarSeconds = 1;
// A star flies this many times as far as its starting point lies from the tower.
constexpr float kStarReach = 10;

}  // namespace

void Tower_Hero_19::Load(const Element& element) {
    Tower::Load(element);
    trWeapon = node()->Find("trWeapon");
    trImage = node()->Find("figure");
    const auto& points = node()->Find("trShoot")->children();
    listShoots.assign(points.begin(), points.end());
}

void Tower_Hero_19::SetUnit(const UnitParams& parameters) {
    Tower::SetUnit(parameters);
    // TuneWeapon uses _heroWeapon, so the weapon has to be made first.
    EquipItem();
    TuneWeapon();
}

// The loadout does not change during a battle, so the weapon is made once.
void Tower_Hero_19::EquipItem() {
    for (const ItemData::Item& item : GameManager::_outGameData().l_items) {
        if (ToInt(item.t) != 0 && ItemHelper::GetItemSort(item.t) == ItemSort::MainWeapon) {
            if (!_heroWeapon) {
                _heroWeapon = Instantiate<HeroWeapon>(
                    ChartManager::GetData(Chart::Chart_Item, item.t, "Prefab"), trWeapon);
            }
            // A weapon that already exists still gets the item and tower again at each SetUnit.
            _heroWeapon->SetWeapon(item, this);
            return;
        }
    }
}

void Tower_Hero_19::TuneWeapon() {
    // GetAspd gives an interval, where smaller is faster. An interval of 2 is passed on as 1, and
    // 0.5 stays 0.5.
    _heroWeapon->SetAnimAttackSpeed(std::min(GetAspd(0), 1.0f));
}

void Tower_Hero_19::SetStat() {
    Tower::SetStat();
    const Hero* hero = HeroManager::GetHero();
    SetAtt(hero->GetAtt(0));
    // Dividing the interval by a share below 1 lengthens it: with a share of 0.5, the hero's 0.4
    // becomes 0.8.
    SetAspd(hero->GetAspd(0) / aspdDown());
    SetRange(hero->GetRange(0));
    SetCri(hero->GetCri());
    SetCriDmg(hero->GetCriDmg());
    UpdateAnimationSpeed();
}

float Tower_Hero_19::aspdDown() const {
    const TowerManager::Data& numbers = TowerManager::GetData(unitType);
    // The sum is in percent: a stat of 50, a Value_2 of 10 and an lv of 2 give 0.7.
    return (StatManager::GetStat(StatType::Hero119_3, 1, numbers.Value_1) +
            numbers.Value_2 * static_cast<float>(lv)) /
           100;
}

void Tower_Hero_19::MyDestroyed() {
    Tower::MyDestroyed();
    _isActivatedByHero = false;
    _isActivatedByFog = false;
}

void Tower_Hero_19::AddCC(const CC& cc) {
    Tower::AddCC(cc);
    TuneWeapon();
}

bool Tower_Hero_19::RemoveCC(const CC& cc) {
    const bool gone = Tower::RemoveCC(cc);
    TuneWeapon();
    return gone;
}

SetDamageInfo Tower_Hero_19::GetAttInfo(DamageType, int) {
    return HeroManager::GetHero()->GetAttInfo().Scaled(LevelFactor());
}

float Tower_Hero_19::GetAtt(int) const {
    return HeroManager::GetHero()->GetAtt(0) * LevelFactor();
}

float Tower_Hero_19::GetAspd(int idx) const {
    // An interval of 0.04 is raised to 0.0625. From kUnfloored up, the index gets a floor of 0
    // instead.
    return std::max(Tower::GetAspd(idx), idx < kUnfloored ? kMinWeaponInterval : 0);
}

void Tower_Hero_19::PlayAnimation(std::string_view anim) {
    Tower::PlayAnimation(std::string(anim) + (_isActivatedByHero ? "" : "_Off"));
}

void Tower_Hero_19::CollideWithHero(bool collide) {
    // Set before the state changes, because PlayAnimation and IsLock both read it.
    _isActivatedByHero = collide;
    // The hero also loses touch with one that is being removed.
    if (IsActive()) {
        SetState(UnitState::Idle);
        ShowSuccessFail(collide);
    }
}

void Tower_Hero_19::CollideWithFog(bool collide) {
    _isActivatedByFog = collide;
    // Refilled on entering and on leaving, so the first stars come a full interval after the fog
    // arrives. When the hero steps away, the countdown merely pauses.
    second = kStarInterval;
}

void Tower_Hero_19::Attack() {
    // The cooldown restarts even when no monster is in range.
    ResetCoolTime();
    const Monsters monsters = MonsterManager::GetRangeMonster(GetPos(), GetRange(0));
    if (!monsters.empty()) {
        SetState(UnitState::Attack);
        Look(monsters.front()->GetPos(), trImage);
        _heroWeapon->Attack(monsters);
    }
}

void Tower_Hero_19::Update_Battle() {
    Tower::Update_Battle();
    if (IsLock() || !_isActivatedByFog) {
        return;
    }
    second -= Time::Delta();
    if (second <= 0) {
        second = kStarInterval;
        ThrowStars();
    }
}

void Tower_Hero_19::ThrowStars() {
    const float ratio = StatManager::GetStat(StatType::Hero119_2) / 100;
    const bool pierce = StatManager::IsStat(StatType::Hero119_4);
    const ProjectTileType type =
        ProjectTileManager::GetSkin(GameManager::_outGameData()._skin, ProjectTileType::Hero_19_Skill1);
    for (const Node* point : listShoots) {
        const Vec2 direction = point->position() - GetPos();
        auto* star = ProjectTileManager::CreateProjectTile<ProjectTile_Shoot>(type);
        star->SetPos(point->position());
        star->Look(direction);
        // The direction keeps its length: a point 0.5 from the tower sends its star to a distance
        // of 5, and a point 1 away to 10, in the same time.
        star->Shoot(GetPos() + direction * kStarReach, kStarSeconds, Ease::Linear,
                    [this, star, ratio, pierce](Monster* monster) {
                        // The damage is worked out on contact, but ratio and pierce stay as they
                        // were at the throw.
                        monster->GetDamage(GetAttInfo().Scaled(ratio));
                        if (!pierce) {
                            star->ForceComplete();
                        }
                    });
    }
}

}  // namespace game
