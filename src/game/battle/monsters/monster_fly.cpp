/*
 * Steers a flying monster on each fixed tick: straight to the nexus in one state, otherwise after
 * its target once a hero is seen and no fight is on.
 */
#include "game/battle/monsters/monster_fly.h"

#include "engine/render/figure.h"

namespace game {

REGISTER_COMPONENT(Monster_Fly);

void Monster_Fly::Load(const Element& element) {
    Monster::Load(element);
    Expose("Depth_1", &Monster_Fly::Depth_1);
}

void Monster_Fly::Depth_1() {
    spr->SetOrder(1);
}

void Monster_Fly::FixedTick() {
    if (IsStunned()) {
        return;
    }
    if (unitState == UnitState::ToNexus) {
        FlyTo(NexusPos());
    } else if (SeesHero() && !FightTarget() && target) {
        SetState(UnitState::ToUnit);
        FlyTo(target->GetPos());
    }
}

void Monster_Fly::FlyTo(Vec2 goal) {
    // Taken anew on each call, so the flight bends after a moving target.
    _vDir = (goal - GetPos()).Normalized();
    Move(_vDir);
}

}  // namespace game
