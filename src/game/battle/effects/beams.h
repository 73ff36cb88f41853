#pragma once

#include <functional>
#include <vector>
#include "game/battle/effects/effect_base.h"
#include "game/battle/units/battle_unit.h"

namespace engine {
class LineRenderer;
}  // namespace engine

namespace game {

// A line that shoots out from its start to its end in a tenth of a second.
class GrowingLine : public EffectBase {
public:
    using MonsterCallback = std::function<void(Monster*)>;

    void Load(const Element& element) override;
    void OnHidden() override;

protected:
    void StartGrowing(Vec2 start, Vec2 end);
    // True in the frame in which the line reaches its end.
    bool Grow();
    bool IsGrowing() const { return growing_; }

    Handle<LineRenderer> lineRenderer;
    Vec2 vEnd;

private:
    Vec2 vStart;
    float elapsed_ = 0;
    bool growing_ = false;
};

// One hop of a chain lightning.
class Ef_ChainLightning : public GrowingLine {
public:
    void Tick() override;

    // `onTarget` runs when the bolt arrives, unless the monster is gone by then.
    void SetTarget(Monster* monster, Vec2 start, MonsterCallback onTarget);

private:
    UnitRef<Monster> target_;
    MonsterCallback onTarget_;
};

// A beam that keeps hitting the monsters around its end.
class Tower_31_TargetEf : public GrowingLine {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    void Tick() override;

    void SetTarget(Vec2 start, Vec2 end, float seconds, MonsterCallback onTarget);

private:
    struct Contact {
        Handle<Monster> monster;
        float time = 0;  // Until its next hit.
    };

    void OnMonsterEnter(const Collider* other);
    void OnMonsterExit(const Collider* other);

    Handle<Node> oAttack;
    MonsterCallback onTarget_;
    std::vector<Contact> contacts_;
    std::vector<Handle<Monster>> due_;
    float duration = 0;
    float scroll_ = 0;
};

}  // namespace game
