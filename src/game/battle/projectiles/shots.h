#pragma once

#include <string_view>

#include "engine/animation/tween.h"
#include "game/battle/projectiles/project_tile.h"
#include "game/battle/units/battle_unit.h"

namespace engine {
class Animator;
}

namespace game {

// Homes in on a unit at a steady speed, and gives up when that unit is gone.
class ProjectTile_Bullet : public ProjectTile {
public:
    void Tick() override;
    void Hide() override;

    // `vOffset` is added to the target's aim point. `fail` gets the place where the target was lost.
    void SetTarget(BattleUnit* target, Vec2 vStart, Vec2 vOffset, float speed, Callback success,
                   std::function<void(Vec2)> fail = {});

protected:
    virtual void BulletEnd();

private:
    UnitRef<BattleUnit> target_;
    Vec2 vOffset_;
    float speed_ = 0;
    Callback success_;
    std::function<void(Vec2)> fail_;
};

// Reaches a unit in a fixed time, or the place where that unit died. It stays shown when it arrives: the
// shooter hides it or lets it explode. The attribute `ease` shapes its pace; with `arc`, its node "lob" is
// thrown that high on the way. way.
class ProjectTile_Target : public ProjectTile {
public:
    void Load(const Element& element) override;
    void Show(ProjectTileType newType) override;
    void Hide() override;

    ProjectTile_Target* SetEase(Ease ease);
    // Whether it points along its flight, as it does after every Show.
    ProjectTile_Target* SetRotate(bool rotate);
    virtual void SetTarget(BattleUnit* target, Vec2 vStart, float duration, Callback onFinished);

private:
    void Fly(float t);

    UnitRef<BattleUnit> target_;
    Vec2 vStart_;
    Vec2 vPrevious;  // Where the target was last seen.
    Ease _ease = Ease::InQuart;
    bool _isRotate = true;
    Tween flight_;
    Handle<Node> lob_;
    float arc_ = 0;
};

// Explodes where it lands. Its clip "Attack" calls "AnimationCallBack_Boom" at the impact, and then "Hide".
class ProjectTile_Target_Boom : public ProjectTile_Target {
public:
    void Load(const Element& element) override;

    virtual void PlayAnimation(std::string_view anim);
    void Boom(Callback bombard);

private:
    void AnimationCallBack_Boom() { Call(bombard_); }

    Handle<Animator> _animator;
    Callback bombard_;
};

// Flies straight on until it has left the view, and reports whatever it touches.
class ProjectTile_Fly : public ProjectTile {
public:
    void Tick() override;
    void OnContactEnter(Collider* other) override { Call(onTrigger2D, other); }

    void SetTarget(Vec2 dir, float speed);
    void SetTrigger(ColliderCallback action) { onTrigger2D = std::move(action); }

private:
    Vec2 vDir;
    float speed_ = 0;
    float second = 1;  // Until the view is next checked.
    ColliderCallback onTrigger2D;
};

// Travels to a point and ends there, hitting the monsters on its way.
class ProjectTile_Shoot : public ProjectTile {
public:
    void OnContactEnter(Collider* other) override { CallWithMonster(onTriggered_, other); }
    void Hide() override;

    void Shoot(Vec2 point, float time, MonsterCallback onTriggered);
    void Shoot(Vec2 point, float time, Ease ease, MonsterCallback onTriggered);
    // Arrives at once.
    void ForceComplete() { move_.Complete(); }

private:
    MonsterCallback onTriggered_;
    Tween move_;
};

}  // namespace game
