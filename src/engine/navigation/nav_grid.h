#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Free and blocked one-unit cells, and the flow fields over them, each made when its goal is first asked for.
class NavGrid {
public:
    NavGrid(Rect area, std::span<const Rect> obstacles);
    // A copy would point at the original's fields.
    NavGrid(const NavGrid&) = delete;
    NavGrid& operator=(const NavGrid&) = delete;
    NavGrid(NavGrid&&) = default;
    NavGrid& operator=(NavGrid&&) = default;

    bool HasSameCells(const NavGrid& other) const;
    bool IsFree(Vec2 point) const { return !blocked_[CellAt(point)]; }
    // Whether every cell that the area reaches into is free.
    bool IsAllFree(Rect area) const;
    // Where else a waypoint holds: at every point of `cell` that lies within `within`, edges included. `cell`
    // is kNone where that is not known of any other point.
    struct Alike {
        int cell = -1;
        Rect within;
    };
    // The point to walk straight at on the way to the goal; none when there is no way. `alike`, when given,
    // says where else it holds: in all of the cell of `from`, or in the part of it between `from` and the
    // waypoint, where a walker that heads for the waypoint stays until it is pushed aside.
    std::optional<Vec2> Waypoint(Vec2 from, Vec2 goal, float clearance, Alike* alike = nullptr);
    bool CanReach(Vec2 from, Vec2 goal);
    // Whether a walker that keeps `clearance` from blocked cells can go straight from one point to the other:
    // the square of that half size about each point sampled along the line, three a unit, lies in free cells.
    bool IsClear(Vec2 from, Vec2 to, float clearance) const;
    // The cell that a point counts as in.
    int CellOf(Vec2 point) const { return CellAt(point); }

    static constexpr int kNone = -1;

private:
    // For each cell the next one towards the goal: itself at the goal, kNone where there is no way.
    using Flow = std::vector<int>;

    static int IndexAt(float offset, int count) {
        return offset > 0 ? static_cast<int>(std::min(offset, static_cast<float>(count - 1))) : 0;
    }
    int ColumnAt(Vec2 point) const { return IndexAt(point.x - origin_.x, width_); }
    int RowAt(Vec2 point) const { return IndexAt(point.y - origin_.y, height_); }
    int CellAt(Vec2 point) const { return RowAt(point) * width_ + ColumnAt(point); }
    // Whether all the cells under the box round the line, `reach` wider on each side, are free.
    bool IsAllFree(Vec2 from, Vec2 to, float reach) const;
    // Whether IsClear holds from every point of the cell to `to`: the cells under the box round that cell and
    // the point are free. Only for a cell inside the border, whose points all lie in its square.
    bool IsClearFromCell(int cell, Vec2 to, float clearance) const;
    // Where a waypoint that is the farthest cell ahead of `from`, in `cell`, holds too.
    Alike AlikeAround(int cell, Vec2 from, Vec2 farthest, float clearance) const;
    Vec2 Centre(int cell) const;
    bool IsOpen(int x, int y) const;
    std::vector<int> NearestFreeCells(Vec2 point) const;
    const Flow& FlowTo(Vec2 goal);
    int StartCell(Vec2 from, const Flow& flow) const;

    Vec2 origin_;
    int width_;
    int height_;
    std::vector<uint8_t> blocked_;
    // For each corner between cells, the blocked cells below and left of it, so that a box is counted at
    // once.
    std::vector<int> blockedBelowLeft_;
    std::map<int, Flow> flows_;
    // The field asked for last, as the walkers mostly share one goal.
    int lastGoalCell_ = kNone;
    const Flow* lastFlow_ = nullptr;
};

}  // namespace engine
