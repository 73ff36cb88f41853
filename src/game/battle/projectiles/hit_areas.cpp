/*
 * Passes contacts with monsters on to the shooter's callbacks, for areas whose trigger is on their
 * own node, on a child or along a line. Most pass a contact on as it happens; the once-a-second
 * area only records it and hits from Tick. Callbacks and durations belong to one use, and nothing
 * here resets them when the area is shown again.
 */
#include "game/battle/projectiles/hit_areas.h"

#include <algorithm>
#include <cmath>
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/time.h"
#include "game/foundation/trigger_2d.h"

namespace game {

REGISTER_COMPONENT(ProjectTile_Collider2D);
REGISTER_COMPONENT(ProjectTile_Collider2D_Timer);
REGISTER_COMPONENT(ProjectTile_Collider2D_PerSecond);
REGISTER_COMPONENT(ProjectTile_ColliderTrigger2D);
REGISTER_COMPONENT(LightningCollider);

void ProjectTile_Collider2D::Load(const Element& element) {
    ProjectTile::Load(element);
    _collider = node()->Get<Collider>();
}

void ProjectTile_Collider2D::SetTrigger2D(MonsterCallback onEnter, MonsterCallback onExit) {
    onTriggered = std::move(onEnter);
    onTriggeredExit = std::move(onExit);
}

void ProjectTile_Collider2D::EnableTrigger(bool enabled) {
    _collider->SetEnabled(enabled);
}

// Once it has run out, duration stays at or below 0, which means no limit, so each use needs its
// own SetDuration.
void ProjectTile_Collider2D_Timer::Tick() {
    if (RunsOut(duration)) {
        Hide();
    }
}

void ProjectTile_Collider2D_PerSecond::OnContactEnter(Collider* other) {
    const auto isOther = [other](const Inside& inside) { return inside.collider == other; };
    // A second entry for the same collider would give it two countdowns, and so double hits.
    if (other->HasTag("Monster") && std::ranges::none_of(_dictMon, isOther)) {
        _dictMon.push_back({other});
    }
}

void ProjectTile_Collider2D_PerSecond::OnContactExit(Collider* other) {
    std::erase_if(_dictMon, [other](const Inside& inside) { return inside.collider == other; });
}

void ProjectTile_Collider2D_PerSecond::Tick() {
    if (RunsOut(duration)) {
        return Hide();
    }
    // The due colliders are gathered first, since a callback may hide this area or end a contact,
    // which changes _dictMon in the middle of a loop over it.
    l_monToBeAttacked.clear();
    for (Inside& inside : _dictMon) {
        inside.time -= Time::Delta();
        if (inside.time <= 0) {
            inside.time = 1;
            l_monToBeAttacked.push_back(inside.collider);
        }
    }
    for (Collider* collider : l_monToBeAttacked) {
        Call(callBack, collider);
    }
}

void ProjectTile_ColliderTrigger2D::Load(const Element& element) {
    ProjectTile::Load(element);
    _trigger2D = node()->Find<Trigger2D>("trigger");
}

void ProjectTile_ColliderTrigger2D::OnCreate() {
    // Entering goes through the virtual OnMonsterEnter, so that a subclass can replace the
    // reaction.
    _trigger2D->SetCallBack(
        this, [this](Collider* other) { OnMonsterEnter(other); },
        [this](Collider* other) { CallWithMonster(onTriggeredExit, other); });
}

void ProjectTile_ColliderTrigger2D::SetTrigger2D(MonsterCallback onEnter, MonsterCallback onExit) {
    onTriggered = std::move(onEnter);
    onTriggeredExit = std::move(onExit);
}

void LightningCollider::Load(const Element& element) {
    ProjectTile_Collider2D::Load(element);
    lineRenderer = node()->Find<LineRenderer>("line");
    edgeCollider2D = node()->Get<EdgeCollider>();
}

void LightningCollider::SetPositions(const std::vector<Vec2>& points) {
    // Standing on the origin, the collider's own points are the world's.
    SetPos({});
    lineRenderer->SetPoints(points);
    edgeCollider2D->SetPoints(points);
}

void LightningCollider::Tick() {
    // Wraps to stay below 1, as 0.99 + 0.02 gives 0.01, so that the offset keeps its precision.
    offsetX = std::fmod(offsetX + Time::Delta(), 1.0f);
    lineRenderer->SetTextureOffset(offsetX);
}

void LightningCollider::Hide() {
    ProjectTile_Collider2D::Hide();
    // Otherwise a reused bolt would show its old line until SetPositions.
    lineRenderer->SetPoints({});
}

}  // namespace game
