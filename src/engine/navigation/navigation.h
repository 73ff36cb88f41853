#pragma once

#include <optional>

#include "engine/core/signal.h"
#include "engine/navigation/nav_grid.h"
#include "engine/scene/component.h"

namespace engine {

// The ground that agents walk on: one-unit cells between whole coordinates, free unless a NavObstacle covers
// their centre. A way exists exactly where free cells join side by side. One per scene; without one, agents
// walk straight. Points outside the area count as in the nearest cell.
class NavSurface : public Component {
public:
    void Load(const Element& element) override;
    void OnShown() override;
    void OnHidden() override;

    // In world coordinates.
    void SetArea(Rect area);
    static bool IsFree(Vec2 point);

private:
    Rect area_;
};

// Blocks the cells under a box about its node while it runs, following the node.
class NavObstacle : public Component {
public:
    void Load(const Element& element) override;
    void OnShown() override;
    void OnHidden() override;

    // In the world.
    Rect Bounds() const;
    void SetSize(Vec2 size);

private:
    Vec2 size_{1, 1};
    Vec2 offset_;
};

// Finds the way from its node to a goal. Agents with one goal share one flow field. It only advises, unless
// it has a `speed`: then it also moves its node.
class NavAgent : public Component {
public:
    void Load(const Element& element) override;
    void Tick() override;
    void OnHidden() override;

    // Returns whether there is a way. A goal inside an obstacle is approached as closely as can be.
    bool SetDestination(Vec2 goal);
    void Stop() { goal_.reset(); }
    // Looks for the way to the current goal again, with the notices of SetDestination.
    void RePath();
    // It has a goal that can be reached from where it stands now.
    bool HasPath() const;
    // The unit vector to walk along now; zero without a path.
    Vec2 MovingDirection() const;

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

private:
    // What the frame steps read comes first, in the lines of the component that are asked for ahead.
    std::optional<Vec2> goal_;
    // The waypoint last worked out, if there was one, and where the agent stood, where it headed and which
    // ground it walked on then: a walker that looks where to go and then steps from the same place asks twice
    // alike, and so does one that stays where the grid said that the waypoint holds too.
    mutable Vec2 lastFrom_;
    mutable Vec2 lastGoal_;
    mutable Vec2 lastWaypoint_;
    mutable int lastVersion_ = -1;
    mutable bool lastFound_ = false;
    mutable NavGrid::Alike lastAlike_;
    float speed_ = 0;
    float radius_ = 0.3f;
    float stopDistance_ = -1;
    int seenVersion_ = 0;

public:
    Signal<> started;
    // It came within `stopDistance` of the goal, and has stopped. Without that attribute it never does.
    Signal<> reached;
    // The goal cannot be reached; it has stopped.
    Signal<> invalid;
    // Obstacles changed while it had a goal.
    Signal<> regenerated;
};

}  // namespace engine
