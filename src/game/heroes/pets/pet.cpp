/*
 * Keeps a pet beside the hero and builds the hits it deals. SetPet binds the anchors and the hero,
 * after which LateTick trails one anchor or the other according to the state last given to
 * SetState. A hit made by HitOf starts from GetAttInfo, so the pet's crowd control rides along
 * with the damage.
 */
#include "game/heroes/pets/pet.h"

#include "engine/animation/animator.h"
#include "engine/scene/templates.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"

namespace game {
namespace {

// Of the way to its place, each frame.
constexpr float kFollowShare = 0.1f;

}  // namespace

REGISTER_COMPONENT(Pet);
REGISTER_COMPONENT(PetManager);
REGISTER_COMPONENT(PetPositions);

void Pet::Load(const Element& element) {
    animator = node()->Get<Animator>();
    spr = node()->Find("spr");
}

void Pet::SetPet(const PetData::Pet& record, Node* idleAnchor, Node* moveAnchor, Node* hero) {
    trIdle = idleAnchor;
    trMove = moveAnchor;
    trHero = hero;
    // The position comes first, because a walking pet may set out from it within SetUnit.
    SetPos(hero->position());
    SetUnit({.type = record.t});
    // Follows SetUnit, since a pet's stats are looked up by its unit type.
    SetStat();
}

void Pet::SetState(UnitState state) {
    unitState = state;
    animator->Play(EnumName(state));
}

void Pet::LateTick() {
    // In a menu there is no hero to follow.
    if (!trHero) {
        return;
    }
    const Node& anchor = unitState == UnitState::Move ? *trMove : *trIdle;
    // With the anchor at rest, a gap of 1 unit shrinks to 0.9, then 0.81.
    SetPos(Lerp(GetPos(), anchor.DrawTransform().origin, kFollowShare));
    FaceLeft(trHero->position().x < GetPos().x);
}

void Pet::FaceLeft(bool left) {
    spr->SetLocalScale({left ? -1.0f : 1.0f, 1});
}

float Pet::OwnStat(StatType type, int idx) const {
    return StatManager::GetStatWithID(type, ToInt(unitType), idx);
}

SetDamageInfo Pet::GetAttInfo(DamageType damageType, int idx) {
    using enum StatType;
    // The chances are this pet's own; durations and strengths add up over all pets.
    SetDamageInfo hit = BattleUnit::GetAttInfo(damageType, idx);
    // Without a chance of its own the pet adds no stun, even if other pets contribute to the
    // duration.
    if (const float chance = OwnStat(CC_Pet_Stun); chance > 0) {
        hit.l_cc.push_back({CrowdControl::Stun, chance, StatManager::GetStat(CC_Pet_Stun, 1)});
    }
    if (const float chance = OwnStat(CC_Pet_Slow); chance > 0) {
        hit.l_cc.push_back({CrowdControl::Slow_Pet, chance, StatManager::GetStat(CC_Pet_Slow, 1),
                            StatManager::GetStat(CC_Pet_Slow, 2)});
    }
    if (const float chance = OwnStat(Pet_Teleport); chance > 0) {
        hit.l_cc.push_back({CrowdControl::GoBack, chance});
    }
    hit.execution_underHp += StatManager::GetStat(Pet_Execution_underHp);
    return hit;
}

SetDamageInfo Pet::HitOf(float attRatio) {
    SetDamageInfo hit = GetAttInfo();
    // Only the damage is replaced; the effects stay. An attack of 40 at a ratio of 0.5 deals 20.
    hit.dmg = HeroManager::GetHero()->GetAtt() * attRatio;
    return hit;
}

void Pet::Attack(Monster* mon) {
    if (MainUiHelper::Is_Lotto(OwnStat(StatType::Pet_Attack_Portion))) {
        EventManager::Invoke_Event<UEventType::SummonMapObj>(MapObjType::HpPortion, GetPos());
    }
}

Node* PetPositions::Anchor(std::string_view list, size_t idx) const {
    const auto& anchors = node()->Find(list)->children();
    // With three children, index 3 falls back to this node.
    return idx < anchors.size() ? anchors[idx] : node();
}

}  // namespace game
