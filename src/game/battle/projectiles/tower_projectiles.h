#pragma once

#include "game/battle/projectiles/hit_areas.h"
#include "game/battle/projectiles/shots.h"

namespace engine {
class Body;
class CircleCollider;
class TrailRenderer;
}  // namespace engine

namespace game {

// Waits on the field, dashes onto the first monster that comes near, and explodes there. Its clip
// "<level>_Attack" calls "AnimationBoom", and then "Hide".
class DashingToken : public ProjectTile {
public:
    void Load(const Element& element) override;
    void OnContactEnter(Collider* other) override;
    void Show(ProjectTileType newType) override;
    void Hide() override;

    // The action gets the token, which stands where it explodes.
    void SetCallBackBoom(std::function<void(ProjectTile*)> action) { onBoom = std::move(action); }

protected:
    // Plays the clip of its level.
    void PlayAnimation(std::string_view anim);
    virtual void OnDash() {}

    Handle<CircleCollider> _circleCollider;
    int lv = 0;
    bool _isExploding = false;

private:
    void Dash(float t);
    void AnimationBoom() { Call(onBoom, this); }

    Handle<Animator> _animator;
    Handle<Node> trLook;
    std::function<void(ProjectTile*)> onBoom;
    Tween _tweener;
    UnitRef<Monster> target_;
    Vec2 start_;
    Vec2 goal_;  // Where the target was last seen.
    bool attacking_ = false;
};

// A Sparkworks bomb, which walks in place until a monster comes within its tower's range.
class Tower_11_Token : public DashingToken {
public:
    // `range` is how near a monster must come.
    void SetUnit(int level, float range);
};

// A slime, which sits still until it dashes.
class Tower_37_Token : public DashingToken {
public:
    void SetLv(int level);

private:
    void OnDash() override { PlayAnimation("Move"); }
};

// A ghost that bounces about inside a square until its tenth bounce.
class Tower_13_Projectile : public ProjectTile_Collider2D {
public:
    void Load(const Element& element) override;
    void Tick() override;
    void Show(ProjectTileType newType) override;
    void Hide() override;

    // The square's middle, and half its width.
    void SetPivot(Vec2 pivot, float halfWidth);
    // Runs once, when it hides.
    void AddHideCallBack(Callback action) { onHide = std::move(action); }

private:
    // Turns round along one axis when it is on its way out of the square.
    void BounceAlong(float Vec2::*axis);

    Handle<Node> trLook;
    Vec2 vPivot;
    float range = 0;
    float speed = 4;
    Vec2 movementDirection;
    int _collideCount = 0;  // Bounces left.
    Callback onHide;
};

// A ball that rebounds from walls, towers and obstructions, and hits anew after each rebound.
class Tower_16_Projectile : public ProjectTile {
public:
    void Load(const Element& element) override;
    void Tick() override;
    void OnContactEnter(Collider* other) override { CallWithMonster(onTriggered_, other); }
    void OnCollisionEnter(const Collision& collision) override;

    void SetProjectTile(Vec2 dir, float seconds, MonsterCallback onTriggered);

private:
    Handle<Body> _rg;
    Handle<Collider> _collider2D;
    Handle<Collider> _collider2DWithMon;
    MonsterCallback onTriggered_;
    float duration = 0;
    float untilSolid_ = 0;
};

// A shell of fire or of ice. The names of its clips end in "_A" or "_B".
class Tower_20_Projectile : public ProjectTile_Target_Boom {
public:
    enum class State { Fire, Ice };

    // Call it before SetTarget.
    void SetState(State newState) { state = newState; }
    void SetTarget(BattleUnit* target, Vec2 vStart, float duration, Callback onFinished) override;
    void PlayAnimation(std::string_view anim) override;

private:
    State state = State::Fire;
};

// A shot that draws a streak, from its node "trail".
class Tower_23_Projectile : public ProjectTile_Target {
public:
    void Load(const Element& element) override;
    void SetTarget(BattleUnit* target, Vec2 vStart, float duration, Callback onFinished) override;

private:
    Handle<TrailRenderer> _trailRenderer;
};

// Flies straight on for three seconds, through every monster it touches.
class Tower_27_Projectile : public ProjectTile {
public:
    void Tick() override;
    void OnContactEnter(Collider* other) override { CallWithMonster(onTriggered, other); }
    void Show(ProjectTileType newType) override;

    void SetTarget(Vec2 dir, float speed);
    void SetTrigger2D(MonsterCallback action) { onTriggered = std::move(action); }

    int _pierce = 0;  // For the tower to count its hits with.

private:
    Vec2 velocity_;
    MonsterCallback onTriggered;
    float duration = 0;
};

// A burst in one of three flavours. Its clips call "AnimationBoom", and then "Hide".
class Tower_36_Projectile : public ProjectTile {
public:
    enum class State { Deal, Stun, Poison };

    void Load(const Element& element) override;

    // In low-performance mode nothing is shown, and `onBoom` runs at once.
    void SetState(State state, Callback onBoom);

private:
    void AnimationBoom() { Call(onBoom_); }

    Handle<Animator> animator;
    Callback onBoom_;
};

}  // namespace game
