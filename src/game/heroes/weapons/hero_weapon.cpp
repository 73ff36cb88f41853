/*
 * Puts an item on a unit, and gives the weapon families their shared numbers, targeting and
 * launching. SetWeapon reads stats and chart cells once, and the getters serve those copies until
 * it is called again. An attack runs in two halves: Attack here only starts the clip, and the
 * clip's callback, exposed in Load, is where a family picks or uses its targets and launches.
 * Projectiles carry callbacks that lead back to Hit, so damage is worked out at the touch, not at
 * the launch.
 */
#include "game/heroes/weapons/hero_weapon.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/templates.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/projectiles/hit_areas.h"
#include "game/battle/projectiles/shots.h"
#include "game/catalogue/item_helper.h"
#include "game/display/item_display.h"
#include "game/foundation/chart.h"
#include "game/heroes/abilities.h"
#include "game/player/item_rules.h"

namespace game {

REGISTER_COMPONENT(HeroItem_InGame);

HeroItem_InGame* HeroItem_InGame::Create(const ItemData::Item& item, BattleUnit* unit, Node* parent) {
    auto* worn =
        Instantiate<HeroItem_InGame>(ChartManager::GetData(Chart::Chart_Item, item.t, "Prefab"), parent);
    // SetWeapon is virtual, so a weapon family reads its own numbers here although Create knows
    // only the base type.
    worn->SetWeapon(item, unit);
    return worn;
}

void HeroItem_InGame::Load(const Element& element) {
    picture_ = node()->Find<SpriteRenderer>("picture");
    animator = node()->TryGet<Animator>();
}

// Writes through picture_, so Load has to run first.
void HeroItem_InGame::SetWeapon(const ItemData::Item& item, BattleUnit* unit) {
    _itemType = item.t;
    _itemSort = ItemHelper::GetItemSort(item.t);
    picture_->SetSprite(ItemDisplay::GetItemIcon(item.t));
}

void HeroItem_InGame::SetAnimAttackSpeed(float speed) {
    if (animator) {
        animator->SetSpeed(speed);
    }
}

void HeroWeapon::Load(const Element& element) {
    HeroItem_InGame::Load(element);
    trFire = node()->Find("trFire");
    Expose("AnimationCallBack", &HeroWeapon::AnimationCallBack);
}

void HeroWeapon::SetWeapon(const ItemData::Item& item, BattleUnit* unit) {
    // The base call stores the item type that ProjectTileIn reads below, so it has to come first.
    HeroItem_InGame::SetWeapon(item, unit);
    _hero = unit;
    const bool melee = ItemHelper::GetRangeType(item.t) == RangeType::Melee;
    const float mastery =
        StatManager::GetStat(melee ? StatType::Near_Weapon_AttPer : StatType::Dist_Weapon_AttPer);
    const auto own = static_cast<float>(ItemRules::GetItemAtt(item));
    // Mastery is a percentage on top of the sum of both attack values: with mastery 20, HeroAttUp
    // 10 and an item attack of 50, this is 1.2 * 60 = 72.
    _atk = (1 + mastery / 100) * (StatManager::GetStat(StatType::HeroAttUp) + own);
    _range = ChartManager::GetDataFloat(Chart::Chart_Item, item.t, "Range");
    _aspd = ChartManager::GetDataFloat(Chart::Chart_Item, item.t, "AttackSpeed");
    _projectTileType = ProjectTileIn("Ef");
}

// The ending is glued to the cell's text before the lookup, so a cell "X" with "_Pierce" looks for
// the type named "X_Pierce". Callers compare the result with None to learn whether the item has
// that projectile.
ProjectTileType HeroWeapon::ProjectTileIn(std::string_view column, std::string_view ending) const {
    const std::string name = ChartManager::GetData(Chart::Chart_Item, itemType(), column).append(ending);
    return FindEnum<ProjectTileType>(name).value_or(ProjectTileType::None);
}

// A weapon of 1 second on a unit that attacks every 0.5 seconds plays its clip at 1 / 0.5 = 2,
// twice the normal pace.
void HeroWeapon::SetAnimAttackSpeed(float speed) {
    // The wearer has no interval until its numbers are set.
    HeroItem_InGame::SetAnimAttackSpeed(speed > 0 ? _aspd / speed : 1);
}

void HeroWeapon::Attack(const Monsters& listMon) {
    animator->Play("Attack");
}

// The cast drops the fraction of the first stat before the second is added, so 1.9 counts as 1.
int HeroWeapon::GetProjectTileCnt() const {
    return static_cast<int>(StatManager::GetStatWithID(StatType::ProjectTileCnt, ToInt(itemType()))) +
           WholeStat(StatType::ProjectTileCntUpByItem);
}

SetDamageInfo HeroWeapon::GetAttInfo(DamageType damageType) const {
    return _hero->GetAttInfo(damageType, _idx);
}

// Centred on the wearer, not on the weapon's own node.
HeroWeapon::Monsters HeroWeapon::FindInRange() const {
    return MonsterManager::GetRangeMonster(_hero->GetPos(), GetHeroRange());
}

HeroWeapon::Monsters HeroWeapon::Nearest(const Monsters& monsters, int count) const {
    return MonsterManager::GetNearestMonster(monsters, _hero->GetPos(), count);
}

void HeroWeapon::Prepare(ProjectTile& shot, Vec2 position, float sizeFactor) const {
    // Both factors multiply: a size factor of 2 with a stat of 1.5 gives a scale of 3.
    const float size = sizeFactor * StatManager::GetStat(StatType::ProjectTileSize, 0, 1);
    shot.SetScale({size, size});
    shot.SetPos(position);
    // What is thrown may be the weapon itself.
    if (auto* thrown = shot.node()->TryFind<SpriteRenderer>("weapon")) {
        thrown->SetSprite(ItemDisplay::GetItemIcon(itemType()));
    }
}

// `dir` is handed on at its full length, so callers can pass a plain difference of two points.
void HeroWeapon::Swing(Vec2 from, Vec2 dir, MonsterCallback onTouch) const {
    auto* blow = Launch<ProjectTile_Collider2D>(_projectTileType, from);
    blow->SetDir(dir);
    blow->SetTrigger2D(std::move(onTouch));
}

void HeroWeapon::ShootThrough(ProjectTileType type, Vec2 from, Vec2 dir, MonsterCallback onTouch) const {
    auto* shot = Launch<ProjectTile_Fly>(type, from);
    // A shot without a direction would hang in view for ever.
    const Vec2 heading = dir.Normalized();
    shot->SetTarget(heading == Vec2{} ? Vec2{0, 1} : heading, kShotSpeed);
    // Colliders that yield no monster are ignored, and a touch does not end the shot.
    shot->SetTrigger([onTouch = std::move(onTouch)](const Collider* other) {
        if (auto* monster = UnitOf<Monster>(other, "Monster")) {
            onTouch(monster);
        }
    });
}

void HeroWeapon::Hit(Monster* monster) const {
    monster->GetDamage(GetAttInfo());
}

HeroWeapon::MonsterCallback HeroWeapon::Hitter() const {
    return Owned(this, [this](Monster* monster) { Hit(monster); });
}

HeroWeapon::MonsterCallback HeroWeapon::Pusher(float seconds) const {
    // The callback runs later than the launch and uses a bare `this`, hence the wrapping in Owned.
    // GetPos is read at the touch, so the push starts from where the weapon is then.
    return Owned(this, [this, seconds](Monster* monster) {
        Hit(monster);
        KnockBack(*monster, GetPos(), seconds);
    });
}

}  // namespace game
