#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"
#include "game/battle/projectiles/project_tile_type.h"
#include "game/foundation/pool_generic.h"
#include "game/foundation/prelude.h"

namespace game {

class Monster;

// Base of every pooled shot, thrown thing and short-lived hit area. It only moves and reports; what a hit
// does is up to the callbacks that the shooter gives it, and those may hide and reuse it. Its clips may call
// "Hide" and "AnimationCallBack".
class ProjectTile : public Component {
public:
    using Callback = std::function<void()>;
    using MonsterCallback = std::function<void(Monster*)>;
    using ColliderCallback = std::function<void(Collider*)>;

    void Load(const Element& element) override;

    virtual void AnimationCallBack(const std::string& anim) {}
    virtual void Show(ProjectTileType newType);
    // Puts it back into the pool.
    virtual void Hide();

    void SetPos(Vec2 position) { node()->SetPosition(position); }
    Vec2 GetPos() const { return node()->position(); }
    // Turns its x axis along the direction.
    void Look(Vec2 dir);
    void SetScale(Vec2 scale) { node()->SetLocalScale(scale); }
    void SetActivate(bool active) { node()->SetActive(active); }
    bool IsActive() const { return node()->IsActiveSelf(); }

    ProjectTileType type = ProjectTileType::None;

protected:
    // Calls a copy, since the callback may give this projectile another one.
    template <class Function, class... Arguments>
    static void Call(Function callback, Arguments... arguments) {
        if (callback) {
            callback(arguments...);
        }
    }
    // Does nothing for a collider that is not a monster's.
    static void CallWithMonster(const MonsterCallback& callback, const Collider* other);
    // Moves on by this frame's share of a velocity.
    void Advance(Vec2 velocity);
    // Counts down by this frame's time; true in the frame that reaches 0. One that is at 0 already stays
    // there.
    static bool RunsOut(float& seconds);
};

// The battle's pool of projectiles.
class ProjectTileManager : public PoolGeneric<ProjectTile, ProjectTileType> {
public:
    // Throws outside a battle.
    static ProjectTileManager* instance();

    void OnCreate() override;

    // Throws when the type's template is not a T.
    template <class T = ProjectTile>
    static T* CreateProjectTile(ProjectTileType type) {
        return instance()->Take(type)->node()->Get<T>();
    }
    // What a hero in that skin throws instead of `defaultType`.
    static ProjectTileType GetSkin(int skinID, ProjectTileType defaultType);

private:
    ProjectTile* Take(ProjectTileType type);
    void DestroyProjectTile(ProjectTile& projectile);
};

}  // namespace game
