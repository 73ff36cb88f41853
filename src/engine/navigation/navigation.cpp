/*
 * Keeps one navigation grid for the surface and its obstacles, and steers agents over it. Surface
 * and obstacles do not change the grid themselves: they write to the shared `ground` and mark it
 * stale, and the next call of Grid() rebuilds it. A rebuild that changes cells raises `version`,
 * which tells agents that a remembered waypoint, or the way itself, may no longer hold. Grid() has
 * to run before `version` is read, since it brings that number up to date.
 */
#include "engine/navigation/navigation.h"

#include <bit>

#include "engine/navigation/nav_grid.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

namespace engine {

REGISTER_COMPONENT(NavSurface);
REGISTER_COMPONENT(NavObstacle);
REGISTER_COMPONENT(NavAgent);

namespace {

struct Ground {
    std::optional<Rect> area;
    std::vector<const NavObstacle*> obstacles;
    std::vector<Rect> bounds;
    std::optional<NavGrid> grid;
    int version = 0;
    bool stale = false;
    int64_t checkedFrame = -1;

    // Null without a surface. Obstacles that come and go count at once, those that move within a frame.
    NavGrid* Grid() {
        // The first call in a frame compares the obstacles' boxes with those of the last rebuild.
        // Later calls skip this, so a box that moves after it is seen in the next frame, unless
        // the ground is marked stale.
        if (std::exchange(checkedFrame, Time::FrameCount()) != Time::FrameCount()) {
            stale = stale || !std::ranges::equal(obstacles, bounds, {}, &NavObstacle::Bounds);
        }
        if (std::exchange(stale, false)) {
            Rebuild();
        }
        return grid ? &*grid : nullptr;
    }

    // Where the cells come out equal, the old grid stays with its flow fields and `version` stands
    // still, so an obstacle that shifts without covering other centres costs the agents no new
    // search.
    void Rebuild() {
        bounds.resize(obstacles.size());
        std::ranges::transform(obstacles, bounds.begin(), &NavObstacle::Bounds);
        if (!area) {
            grid.reset();
        } else if (NavGrid fresh(*area, bounds); !grid || !grid->HasSameCells(fresh)) {
            grid = std::move(fresh);
            ++version;
        }
    }
};

Ground ground;

}  // namespace

void NavSurface::Load(const Element& element) {
    area_ = {element.Vector("min", {}), element.Vector("max", {})};
}

void NavSurface::OnShown() {
    SetArea(area_);
}

void NavSurface::OnHidden() {
    ground.area.reset();
    ground.stale = true;
}

void NavSurface::SetArea(Rect area) {
    area_ = area;
    if (IsRunning()) {
        ground.area = area;
        ground.stale = true;
    }
}

bool NavSurface::IsFree(Vec2 point) {
    const NavGrid* grid = ground.Grid();
    return !grid || grid->IsFree(point);
}

void NavObstacle::Load(const Element& element) {
    size_ = element.Vector("size", size_);
    offset_ = element.Vector("offset", {});
}

void NavObstacle::OnShown() {
    ground.obstacles.push_back(this);
    ground.stale = true;
}

void NavObstacle::OnHidden() {
    std::erase(ground.obstacles, this);
    ground.stale = true;
}

Rect NavObstacle::Bounds() const {
    const Affine& transform = node()->WorldTransform();
    // A quarter turn makes {2, 1} into {-1, 2}; the signs are dropped below, as a box needs
    // positive sides.
    const Vec2 size = transform.Direction(size_);
    return Rect::Around(transform * offset_, {std::abs(size.x), std::abs(size.y)});
}

void NavObstacle::SetSize(Vec2 size) {
    size_ = size;
    ground.stale = true;
}

void NavAgent::Load(const Element& element) {
    radius_ = std::min(element.Float("clearance", radius_), 0.45f);  // A one-cell gap must stay passable.
    speed_ = element.Float("speed", 0);
    stopDistance_ = element.Float("stopDistance", stopDistance_);
}

void NavAgent::OnHidden() {
    Stop();
}

bool NavAgent::SetDestination(Vec2 goal) {
    goal_ = goal;
    const bool found = HasPath();
    // Read after HasPath, which may have rebuilt the ground: an older number would make the next
    // Tick report a change that this search already took in.
    seenVersion_ = ground.version;
    if (found) {
        started();
    } else {
        // The goal is cleared before the notice, so that a handler can set a new one that stays.
        Stop();
        invalid();
    }
    return found;
}

void NavAgent::RePath() {
    if (goal_) {
        SetDestination(*goal_);
    }
}

bool NavAgent::HasPath() const {
    NavGrid* grid = ground.Grid();
    return goal_ && (!grid || grid->CanReach(node()->position(), *goal_));
}

Vec2 NavAgent::MovingDirection() const {
    NavGrid* grid = ground.Grid();
    const Vec2 position = node()->position();
    if (!goal_ || !grid) {
        return goal_ ? (*goal_ - position).Normalized() : Vec2{};
    }
    // The same bits in, the same bits out.
    const auto same = [](Vec2 a, Vec2 b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
    const bool known = lastVersion_ == ground.version && same(lastGoal_, *goal_) &&
                       (same(lastFrom_, position) ||
                        (lastAlike_.cell != NavGrid::kNone && lastAlike_.cell == grid->CellOf(position) &&
                         lastAlike_.within.Contains(position)));
    if (!known) {
        const std::optional<Vec2> waypoint = grid->Waypoint(position, *goal_, radius_, &lastAlike_);
        lastFrom_ = position;
        lastGoal_ = *goal_;
        lastVersion_ = ground.version;
        lastFound_ = waypoint.has_value();
        lastWaypoint_ = waypoint.value_or(Vec2{});
    }
    // Only the waypoint is remembered; the direction is worked out from the present position, so
    // it stays right as the agent moves within `within`.
    return lastFound_ ? (lastWaypoint_ - position).Normalized() : Vec2{};
}

void NavAgent::Tick() {
    if (goal_ && ground.Grid() && std::exchange(seenVersion_, ground.version) != ground.version) {
        regenerated();
        // A handler of `regenerated` may have stopped the agent, so the goal is looked at again.
        if (goal_ && !HasPath()) {
            Stop();
            invalid();
        }
    }
    if (goal_ && speed_ > 0) {
        // Never farther than the goal: at speed 5 and a delta of 0.1 the step is 0.5, but with 0.2
        // left it is 0.2.
        const float step = std::min(speed_ * Time::Delta(), Distance(node()->position(), *goal_));
        node()->SetPosition(node()->position() + MovingDirection() * step);
    }
    // Without a stop distance, no distance is within it: the walkers of a crowd need not look where they are.
    if (goal_ && stopDistance_ >= 0 && Distance(node()->position(), *goal_) <= stopDistance_) {
        Stop();
        reached();
    }
}

}  // namespace engine
