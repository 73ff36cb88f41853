#pragma once

#include <vector>

#include "game/battle/projectiles/project_tile.h"

namespace engine {
class EdgeCollider;
class LineRenderer;
}  // namespace engine

namespace game {

class Trigger2D;

// Reports the monsters that enter and leave the trigger on its own node.
class ProjectTile_Collider2D : public ProjectTile {
public:
    void Load(const Element& element) override;
    void OnContactEnter(Collider* other) override { CallWithMonster(onTriggered, other); }
    void OnContactExit(Collider* other) override { CallWithMonster(onTriggeredExit, other); }

    void SetTrigger2D(MonsterCallback onEnter, MonsterCallback onExit = {});
    void SetDir(Vec2 dir) { Look(dir); }
    // False mirrors it.
    void SetDir(bool asDrawn) { SetScale({asDrawn ? 1.0f : -1.0f, 1}); }
    void SetRot(float degrees) { node()->SetRotation(degrees); }
    void EnableTrigger(bool enabled);

private:
    MonsterCallback onTriggered;
    MonsterCallback onTriggeredExit;
    Handle<Collider> _collider;
};

// A hit area that ends by itself.
class ProjectTile_Collider2D_Timer : public ProjectTile_Collider2D {
public:
    void Tick() override;

    // At 0 or below it stays until it is hidden.
    void SetDuration(float seconds) { duration = seconds; }

private:
    float duration = 0;
};

// Hits each monster inside it when it enters, and then once a second.
class ProjectTile_Collider2D_PerSecond : public ProjectTile {
public:
    void Tick() override;
    void OnContactEnter(Collider* other) override;
    void OnContactExit(Collider* other) override;

    void SetDuration(float seconds) { duration = seconds; }
    void SetCallBack(ColliderCallback action) { callBack = std::move(action); }

private:
    struct Inside {
        Handle<Collider> collider;
        float time = 0;  // Until its next hit.
    };

    std::vector<Inside> _dictMon;  // Hiding ends every contact, and so empties it.
    std::vector<Handle<Collider>> l_monToBeAttacked;
    ColliderCallback callBack;
    float duration = 0;
};

// A hit area whose trigger is on its child "trigger", so that a clip can swing it.
class ProjectTile_ColliderTrigger2D : public ProjectTile {
public:
    void Load(const Element& element) override;
    void OnCreate() override;

    void SetTrigger2D(MonsterCallback onEnter, MonsterCallback onExit = {});
    // False mirrors it.
    void SetDir(bool asDrawn) { SetScale({asDrawn ? 1.0f : -1.0f, 1}); }

protected:
    virtual void OnMonsterEnter(Collider* other) { CallWithMonster(onTriggered, other); }

private:
    Handle<Trigger2D> _trigger2D;
    MonsterCallback onTriggered;
    MonsterCallback onTriggeredExit;
};

// A crackling line through points, which hits what crosses it.
class LightningCollider : public ProjectTile_Collider2D {
public:
    void Load(const Element& element) override;
    void Tick() override;
    void Hide() override;

    // In the world.
    void SetPositions(const std::vector<Vec2>& points);

private:
    Handle<LineRenderer> lineRenderer;
    Handle<EdgeCollider> edgeCollider2D;
    float offsetX = 0;
};

}  // namespace game
