/*
 * Runs the life of a pooled projectile. The manager takes one from the pool and shows it, and only
 * then does the caller set it up. Hide switches it off and raises an event, through which the
 * manager puts it back under the type that Show stored.
 */
#include "game/battle/projectiles/project_tile.h"

#include "engine/physics/collider.h"
#include "engine/scene/time.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"

namespace game {
namespace {

Handle<ProjectTileManager> current;

}  // namespace

REGISTER_COMPONENT(ProjectTile);
REGISTER_COMPONENT(ProjectTileManager);

void ProjectTile::Load(const Element& element) {
    // Hide is virtual, so a clip that calls it reaches the subclass's override. A subclass's Load
    // has to call this one to keep both names.
    Expose("Hide", &ProjectTile::Hide);
    Expose("AnimationCallBack", &ProjectTile::AnimationCallBack);
}

void ProjectTile::Show(ProjectTileType newType) {
    type = newType;
    SetActivate(true);
    EventManager::Invoke_Event<UEventType::InstantiateProjectTile>(*this);
}

void ProjectTile::Hide() {
    SetActivate(false);
    EventManager::Invoke_Event<UEventType::DestroyProjectTile>(*this);
}

void ProjectTile::Look(Vec2 dir) {
    // A zero vector has no angle, so the old rotation stays.
    if (dir != Vec2{}) {
        node()->SetLocalRotation(dir.Angle());
    }
}

void ProjectTile::CallWithMonster(const MonsterCallback& callback, const Collider* other) {
    if (callback && other->HasTag("Monster")) {
        Call(callback, MonsterManager::GetMonster(other));
    }
}

void ProjectTile::Advance(Vec2 velocity) {
    SetPos(GetPos() + velocity * Time::Delta());
}

bool ProjectTile::RunsOut(float& seconds) {
    if (seconds <= 0) {
        return false;
    }
    // With 0.01 left and a frame of 0.016 this gives -0.006 and reports true; the next call stops
    // at the check above, so the end is reported once.
    seconds -= Time::Delta();
    return seconds <= 0;
}

ProjectTileManager* ProjectTileManager::instance() {
    return &*current;
}

void ProjectTileManager::OnCreate() {
    current = this;
    EventManager::Add_Event<UEventType::DestroyProjectTile>(this, &ProjectTileManager::DestroyProjectTile);
}

ProjectTile* ProjectTileManager::Take(ProjectTileType type) {
    ProjectTile* projectile = Get(type);
    projectile->Show(type);
    return projectile;
}

void ProjectTileManager::DestroyProjectTile(ProjectTile& projectile) {
    Return(&projectile, projectile.type);
}

ProjectTileType ProjectTileManager::GetSkin(int skinID, ProjectTileType defaultType) {
    // A skin without a row, or with an empty "Etc", keeps the default.
    const ChartRow* skin = ChartManager::GetChart(Chart::Chart_Skin).Find(skinID);
    return skin && !skin->Text("Etc").empty() ? ParseEnum<ProjectTileType>(skin->Text("Etc")) : defaultType;
}

}  // namespace game
