/*
 * Drives hero projectiles and the areas that travel or stand with them. Triggers report units
 * through Watch, and Hold adds a record on entry and removes it on exit, so those effects last as
 * long as the unit stays inside. Timed weapons act from Tick whenever their `second` runs out and
 * then wind it up again. Since the objects are shown anew for later uses, their Show and Set
 * functions must clear what the last use left behind.
 */
#include "game/battle/projectiles/hero_projectiles.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/cards/shop_card.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/trigger_2d.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/types/hero_16.h"
#include "game/towers/types/tower_hero_19.h"

namespace game {
namespace {

constexpr float kAnchorBlastRadius = 3;
constexpr float kAnchorHurry = 10;

constexpr float kBladeDegreesPerSecond = 180;

constexpr float kBombInterval = 0.7f;
constexpr float kBombRange = 2;
constexpr float kBombFlightSeconds = 0.5f;
constexpr float kBombRadius = 1.5f;

constexpr float kLightningJumpChance = 30;

// The positions of the anchor's numbers among its hero's values.
enum AnchorValue : size_t { kCardChance = 2, kSlowPercent, kBlastPercent };

// The enum starts at 2, so the anchor reads values 2, 3 and 4, and the hero's data must hold at
// least five.
float AnchorNumber(AnchorValue which) {
    return HeroManager::GetData(UnitType::Hero_16).Values.at(which);
}

// Has `action(collider, inside)` told of what enters and leaves an area.
template <class Action>
void Watch(Trigger2D* area, const Tracked* owner, Action action) {
    area->SetCallBack(
        owner, [action](Collider* other) { action(other, true); },
        [action](Collider* other) { action(other, false); });
}

// Keeps a record on a unit while it is inside an area.
void Hold(BattleUnit* unit, const CC& cc, bool inside) {
    // UnitOf yields null for a collider that isn't the wanted kind of unit; dropping it here
    // spares the callers the check.
    if (!unit) {
        return;
    }
    if (inside) {
        unit->AddCC(cc);
    } else {
        unit->RemoveCC(cc);
    }
}

void HoldAnchorBonus(BattleUnit* unit, bool inside) {
    if (StatManager::IsStat(StatType::Hero116_3_CriDmgUp)) {
        Hold(unit,
             CC_CriDmg(CrowdControl::CriDmg_By_Anchor, StatManager::GetStat(StatType::Hero116_3_CriDmgUp)),
             inside);
    }
}

void HoldAnchorDrag(const Collider* other, bool inside) {
    BattleUnit* monster = UnitOf(other, "Monster");
    // The slow gets the longest possible duration, because leaving the area is what should end it,
    // not time.
    Hold(monster, CC_Slow(CrowdControl::Slow_By_Anchor, kMaxFloat, AnchorNumber(kSlowPercent)), inside);
    if (StatManager::IsStat(StatType::Hero116_2_Debuff)) {
        const float bleed = StatManager::GetStat(StatType::Hero116_2_Debuff);
        Hold(monster, CC_Bleed_By_Collider(CrowdControl::BleedByCollider, 0, bleed), inside);
    }
}

float LightningInterval() {
    return StatManager::GetStat(StatType::Item_7077, 0, 0.5f);
}

}  // namespace

REGISTER_COMPONENT(Hero_10_Ability_Projectile);
REGISTER_COMPONENT(Hero14Card_Projectile);
REGISTER_COMPONENT(Hero_16_Anchor);
REGISTER_COMPONENT(Hero_19_Skill2);
REGISTER_COMPONENT(Ef_Weapon_011_12);
REGISTER_COMPONENT(Ef_Weapon_011_13_Pierce);
REGISTER_COMPONENT(Ef_Weapon_061_6);
REGISTER_COMPONENT(Ef_Weapon_071);
REGISTER_COMPONENT(Ef_Weapon_071_7);

void Hero_10_Ability_Projectile::Load(const Element& element) {
    ProjectTile_Fly::Load(element);
    Expose("AnimationCallBack_Boom", &Hero_10_Ability_Projectile::AnimationCallBack_Boom);
}

void Hero_10_Ability_Projectile::SetTarget(Vec2 dir, float speed, bool piercing) {
    ProjectTile_Fly::SetTarget(dir, speed);
    pierce = piercing;
    // Arms it again: a shot that doesn't pierce disables itself on its first hit.
    SetEnabled(true);
}

void Hero_10_Ability_Projectile::OnContactEnter(Collider* other) {
    // A piercing shot reports each monster at once and flies on. Otherwise the first monster is
    // only remembered, and the callback waits until the "Attack" animation calls
    // AnimationCallBack_Boom.
    if (pierce) {
        CallWithMonster(onMonster_, other);
    } else if (IsEnabled() && other->HasTag("Monster")) {
        // Switched off before anything else, so that further contacts fail the IsEnabled test and
        // one shot strikes one monster.
        SetEnabled(false);
        struck_ = UnitRef(MonsterManager::GetMonster(other));
        node()->Get<Animator>()->Play("Attack");
    }
}

void Hero_10_Ability_Projectile::AnimationCallBack_Boom() {
    // Time passes between the contact and this call, and the struck monster may be gone by then;
    // in that case nothing is reported.
    if (struck_) {
        Call(onMonster_, struck_.Get());
    }
}

Hero14Card_Projectile::Card Hero14Card_Projectile::GetRand() {
    return Card{Random::Shared().Range(0, ToInt(Card::Max))};
}

void Hero14Card_Projectile::SetCard(Card card) {
    // Whatever is neither red nor blue is shown as gold.
    node()->Get<Animator>()->Play(card == Card::Red    ? "RedCard"
                                  : card == Card::Blue ? "BlueCard"
                                                       : "GoldCard");
}

void Hero_16_Anchor::Load(const Element& element) {
    ProjectTile::Load(element);
    gauge = node()->Find<SpriteRenderer>("gauge");
    find_hero = node()->Find<Trigger2D>("find_hero");
    find_tower = node()->Find<Trigger2D>("find_tower");
    find_mon = node()->Find<Trigger2D>("find_mon");
    Expose("AnimationBoom", &Hero_16_Anchor::AnimationBoom);
}

void Hero_16_Anchor::OnCreate() {
    Watch(find_hero, this, [this](const Collider* other, bool inside) { OnHero(other, inside); });
    Watch(find_tower, this,
          [](const Collider* other, bool inside) { HoldAnchorBonus(UnitOf(other, "Tower"), inside); });
    Watch(find_mon, this, HoldAnchorDrag);
}

void Hero_16_Anchor::Show(ProjectTileType newType) {
    ProjectTile::Show(newType);
    // The areas stay off until AnimationBoom, so the anchor neither slows nor strengthens anyone
    // before it lands its blow. The count is cleared after this, so exits reported by the
    // switching off can't leave it below zero.
    EnableAreas(false);
    _isHeroNear = 0;
}

void Hero_16_Anchor::SetAnchor(float seconds) {
    // `duration` keeps the full time for the gauge, while `second` runs down.
    duration = seconds;
    second = seconds;
}

void Hero_16_Anchor::EnableAreas(bool enabled) {
    find_hero->EnableTrigger(enabled);
    find_tower->EnableTrigger(enabled);
    find_mon->EnableTrigger(enabled);
}

void Hero_16_Anchor::AnimationBoom() {
    // The value is a percentage: 150 scales the hero's attack by 1.5.
    SetDamageInfo hit = HeroManager::GetHero()->GetAttInfo().Scaled(AnchorNumber(kBlastPercent) / 100);
    hit.perDmgOnlyNormal = std::max(StatManager::GetStat(StatType::Hero116_4_PerDmg), 0.0f);
    const float stun = StatManager::GetStat(StatType::Hero116_1_Stun);
    for (Monster* monster : MonsterManager::GetRangeMonster(GetPos(), kAnchorBlastRadius)) {
        monster->GetDamage(hit);
        if (stun > 0) {
            monster->AddCC(CC_Stun(stun));
        }
    }
    // From here on the areas hold their effects on whoever is inside, and the hero's presence
    // begins to count.
    EnableAreas(true);
    Sound_Manager::Play_Sound("Hero_16_Anchor");
}

void Hero_16_Anchor::OnHero(const Collider* other, bool inside) {
    if (BattleUnit* hero = UnitOf(other, "Hero")) {
        // A count and not a flag, so that one collider leaving while another is still inside
        // leaves the hero near.
        _isHeroNear += inside ? 1 : -1;
        HoldAnchorBonus(hero, inside);
    }
}

void Hero_16_Anchor::Tick() {
    // With the hero near, time runs ten times as fast: an anchor of 20 seconds is used up in 2.
    second -= Time::Delta() * (_isHeroNear > 0 ? kAnchorHurry : 1);
    if (second > 0) {
        gauge->SetFill(second / duration);
    } else {
        Expire();
    }
}

void Hero_16_Anchor::Expire() {
    // The card is drawn for only if the hero is near at the very end; having stood there earlier
    // earns nothing but the shorter wait.
    if (_isHeroNear > 0 && MainUiHelper::Is_Lotto(AnchorNumber(kCardChance))) {
        InGameShop::AddShopCard(ShopGoodsType::Break);
        EffectManager::ShowAt<Ef_Sprite>(Ef_Type::Ef_AcquiredSkill, GetPos())
            ->SetSprite(InGameShop::GetCardSprite({.type = ShopGoodsType::Break}));
    }
    Hero_16::ShootAnchor();
    Hide();
}

void Hero_19_Skill2::OnCreate() {
    auto* _find_tower = node()->Find<Trigger2D>("find_tower");
    // Decided once, on creation; without the stat the trigger's node is off and no turret is told
    // of the fog.
    _find_tower->node()->SetActive(StatManager::IsStat(StatType::Hero119_2));
    Watch(_find_tower, this, [](const Collider* other, bool inside) {
        if (auto* turret = UnitOf<Tower_Hero_19>(other, "Tower")) {
            turret->CollideWithFog(inside);
        }
    });
}

void Ef_Weapon_011_12::OnCreate() {
    Watch(node()->Find<Trigger2D>("find_tower"), this, [](const Collider* other, bool inside) {
        const CC_Att bonus(CrowdControl::AttUp_By_Item_70122, StatManager::GetStat(StatType::Item_70122));
        Hold(UnitOf(other, "Tower"), bonus, inside);
    });
}

void Ef_Weapon_011_13_Pierce::Set(Vec2 dir, Vec2 center) {
    vDir = dir;
    vCenter = center;
    isReturning = false;
    // Tick reads the heading back from the node's rotation, so a leftover angle would send the
    // blade off in a wrong direction.
    SetRot(0);
}

void Ef_Weapon_011_13_Pierce::Tick() {
    // At 60 frames a second this is 3 degrees a frame.
    const float turn = kBladeDegreesPerSecond * Time::Delta();
    const float heading = node()->localRotation() + turn;
    node()->SetLocalRotation(heading);
    // Swings the blade round the centre by this frame's turn, and the next step moves it along the
    // direction turned by the whole heading. Together they make the straight flight line itself
    // rotate, so the blade follows a spiral, outwards first and then, with the speed negated,
    // back.
    SetPos(vCenter + (GetPos() - vCenter).Rotated(turn));
    Advance(vDir.Rotated(heading) * (isReturning ? -speed : speed));
    // Once the time has run out the blade stays on its way back; the second operand holds the
    // flag.
    isReturning = RunsOut(changeTime) || isReturning;
    ProjectTile_Collider2D_Timer::Tick();
}

void Ef_Weapon_061_6::OnCreate() {
    enemyCnt = static_cast<int>(StatManager::GetStat(StatType::Item_7067, 1, 2));
    // Stored as a share: 50 percent becomes 0.5.
    splashRatio = StatManager::GetStat(StatType::Item_7067, 2, 50) / 100;
}

void Ef_Weapon_061_6::Show(ProjectTileType newType) {
    ProjectTile_Collider2D::Show(newType);
    second = kBombInterval;
}

void Ef_Weapon_061_6::Tick() {
    if (!RunsOut(second)) {
        return;
    }
    // Wound up before the search, so with no monster in range the weapon still waits a full
    // interval before it looks again.
    second = kBombInterval;
    const MonsterManager::Monsters near = MonsterManager::GetRangeMonster(GetPos(), kBombRange);
    for (Monster* monster : MonsterManager::GetNearestMonster(near, GetPos(), enemyCnt)) {
        ThrowBomb(monster);
    }
}

void Ef_Weapon_061_6::ThrowBomb(Monster* monster) const {
    auto* bomb =
        ProjectTileManager::CreateProjectTile<ProjectTile_Target_Boom>(ProjectTileType::Ef_Tower7_Atk);
    // The share is copied, so the blast doesn't depend on this weapon still being there when the
    // bomb lands. Position and attack are read only at the blast: it strikes round the bomb, with
    // the hero's attack at that moment.
    const auto explode = [bomb, share = splashRatio] {
        for (Monster* victim : MonsterManager::GetRangeMonster(bomb->GetPos(), kBombRadius)) {
            victim->GetDamage(HeroManager::GetHero()->GetAttInfo().Scaled(share));
        }
    };
    bomb->SetTarget(monster, GetPos(), kBombFlightSeconds, [bomb, explode] { bomb->Boom(explode); });
}

void Ef_Weapon_071::OnCreate() {
    // The "stop" trigger is optional; where it exists, the first contact it reports ends the roll.
    if (auto* stop = node()->TryFind<Trigger2D>("stop")) {
        stop->SetCallBack(this, [this](Collider*) { Hide(); });
    }
}

void Ef_Weapon_071::SetLog(Vec2 start, float range, float duration) {
    SetPos(start);
    // Ends a roll still in progress, so that two tweens don't move the same node.
    roll_.Kill();
    // The log rolls along the y axis only: from (2, 1) with a range of 5 it ends at (2, 6).
    roll_ = Tween::Move(node(), start + Vec2{0, range}, duration).SetEase(Ease::Linear);
    roll_.OnComplete([this] { Hide(); });
}

void Ef_Weapon_071::Hide() {
    ProjectTile_Collider2D::Hide();
    // The log may be hidden before its roll is over. A tween left running would go on moving the
    // node and then hide it during its next use.
    roll_.Kill();
}

void Ef_Weapon_071_7::Show(ProjectTileType newType) {
    Ef_Weapon_071::Show(newType);
    // The first lightning comes one interval after the log appears, not at once.
    second = LightningInterval();
}

void Ef_Weapon_071_7::Tick() {
    if (!RunsOut(second)) {
        return;
    }
    second = LightningInterval();
    // Hands over a function instead of a value, so the hero's attack is read when the lightning
    // asks for it.
    ShootChainLightning(GetPos(), kLightningJumpChance, [] { return HeroManager::GetHero()->GetAttInfo(); });
}

}  // namespace game
