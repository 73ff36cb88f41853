#include "engine/navigation/nav_grid.h"

#include <queue>

namespace engine {
namespace {

constexpr int kStraightCost = 10;
constexpr int kDiagonalCost = 14;
// Goals that move, such as a chased hero, would otherwise pile up fields.
constexpr size_t kMaxFlows = 64;
constexpr size_t kLookAhead = 4;

}  // namespace

NavGrid::NavGrid(Rect area, std::span<const Rect> obstacles)
    : origin_{std::floor(area.min.x), std::floor(area.min.y)},
      width_(std::max(1, static_cast<int>(std::ceil(area.max.x - origin_.x)))),
      height_(std::max(1, static_cast<int>(std::ceil(area.max.y - origin_.y)))),
      blocked_(static_cast<size_t>(width_) * height_) {
    for (const Rect& obstacle : obstacles) {
        const int first = CellAt(obstacle.min);
        const int last = CellAt(obstacle.max);
        for (int y = first / width_; y <= last / width_; ++y) {
            for (int x = first % width_; x <= last % width_; ++x) {
                blocked_[y * width_ + x] |= obstacle.Contains(Centre(y * width_ + x)) ? 1 : 0;
            }
        }
    }
    const int corners = width_ + 1;
    blockedBelowLeft_.assign(static_cast<size_t>(corners) * (height_ + 1), 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            blockedBelowLeft_[(y + 1) * corners + x + 1] =
                blocked_[y * width_ + x] + blockedBelowLeft_[y * corners + x + 1] +
                blockedBelowLeft_[(y + 1) * corners + x] - blockedBelowLeft_[y * corners + x];
        }
    }
}

bool NavGrid::HasSameCells(const NavGrid& other) const {
    return origin_ == other.origin_ && width_ == other.width_ && blocked_ == other.blocked_;
}

Vec2 NavGrid::Centre(int cell) const {
    const int row = cell / width_;
    return origin_ + Vec2{static_cast<float>(cell % width_) + 0.5f, static_cast<float>(row) + 0.5f};
}

bool NavGrid::IsOpen(int x, int y) const {
    return x >= 0 && x < width_ && y >= 0 && y < height_ && !blocked_[y * width_ + x];
}

// The cell of the point if it is free, or else the free ones of the nearest square ring about it that has
// any.
std::vector<int> NavGrid::NearestFreeCells(Vec2 point) const {
    const int centre = CellAt(point);
    std::vector<int> cells;
    for (int ring = 0; cells.empty() && ring < std::max(width_, height_); ++ring) {
        for (int y = centre / width_ - ring; y <= centre / width_ + ring; ++y) {
            for (int x = centre % width_ - ring; x <= centre % width_ + ring; ++x) {
                if (IsOpen(x, y)) {
                    cells.push_back(y * width_ + x);
                }
            }
        }
    }
    return cells;
}

const NavGrid::Flow& NavGrid::FlowTo(Vec2 goal) {
    const int goalCell = CellAt(goal);
    if (goalCell == lastGoalCell_) {
        return *lastFlow_;
    }
    if (const auto known = flows_.find(goalCell); known != flows_.end()) {
        lastGoalCell_ = goalCell;
        lastFlow_ = &known->second;
        return known->second;
    }
    if (flows_.size() >= kMaxFlows) {
        flows_.clear();
    }
    Flow flow(blocked_.size(), kNone);
    std::vector<int> costs(blocked_.size(), std::numeric_limits<int>::max());
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> open;
    for (const int cell : NearestFreeCells(goal)) {
        flow[cell] = cell;
        costs[cell] = 0;
        open.emplace(0, cell);
    }
    while (!open.empty()) {
        const auto [cost, cell] = open.top();
        open.pop();
        const int x = cell % width_;
        const int y = cell / width_;
        for (int around = 0; around < 9 && cost == costs[cell]; ++around) {
            const int toX = x + around % 3 - 1;
            const int toY = y + around / 3 - 1;
            const int to = toY * width_ + toX;
            const int toCost = cost + (toX != x && toY != y ? kDiagonalCost : kStraightCost);
            // A diagonal step cuts no corner, so it opens no way that side steps lack.
            if (IsOpen(toX, toY) && IsOpen(toX, y) && IsOpen(x, toY) && toCost < costs[to]) {
                costs[to] = toCost;
                flow[to] = cell;
                open.emplace(toCost, to);
            }
        }
    }
    lastGoalCell_ = goalCell;
    lastFlow_ = &(flows_[goalCell] = std::move(flow));
    return *lastFlow_;
}

// An agent that was pushed into an obstacle, or built upon, sets out from the nearest cell that has a way.
int NavGrid::StartCell(Vec2 from, const Flow& flow) const {
    const int own = CellAt(from);
    if (!blocked_[own]) {
        return flow[own] == kNone ? kNone : own;
    }
    int best = kNone;
    for (const int cell : NearestFreeCells(from)) {
        if (flow[cell] != kNone &&
            (best == kNone || SqrDistance(from, Centre(cell)) < SqrDistance(from, Centre(best)))) {
            best = cell;
        }
    }
    return best;
}

bool NavGrid::IsAllFree(Vec2 from, Vec2 to, float reach) const {
    // Wider by more than any rounding of the points sampled between the two.
    constexpr float kRounding = 1e-3f;
    reach = std::abs(reach) + kRounding;
    const Vec2 low{std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach};
    const Vec2 high{std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach};
    if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) || !std::isfinite(high.y)) {
        return false;
    }
    return IsAllFree(Rect{low, high});
}

bool NavGrid::IsClearFromCell(int cell, Vec2 to, float clearance) const {
    const int column = cell % width_;
    const int row = cell / width_;
    if (column < 1 || column > width_ - 2 || row < 1 || row > height_ - 2) {
        return false;
    }
    // A point counts as in the cell when its offset from the origin, rounded, lies in [column, column + 1):
    // the square, widened by more than that rounding, holds all of them. Each bound of IsClear's box grows
    // with the point, so this box holds every box that IsClear looks at from the cell.
    constexpr float kRounding = 1e-2f;
    const Vec2 low =
        origin_ + Vec2{static_cast<float>(column), static_cast<float>(row)} - Vec2{kRounding, kRounding};
    const Vec2 high = low + Vec2{1 + 2 * kRounding, 1 + 2 * kRounding};
    const float reach = std::abs(clearance) + 1e-3f;
    return std::isfinite(to.x) && std::isfinite(to.y) &&
           IsAllFree(Rect{{std::min(low.x, to.x) - reach, std::min(low.y, to.y) - reach},
                          {std::max(high.x, to.x) + reach, std::max(high.y, to.y) + reach}});
}

bool NavGrid::IsAllFree(Rect area) const {
    const int corners = width_ + 1;
    const int left = ColumnAt(area.min);
    const int right = ColumnAt(area.max) + 1;
    const int bottom = RowAt(area.min);
    const int top = RowAt(area.max) + 1;
    return blockedBelowLeft_[top * corners + right] - blockedBelowLeft_[bottom * corners + right] -
               blockedBelowLeft_[top * corners + left] + blockedBelowLeft_[bottom * corners + left] ==
           0;
}

bool NavGrid::IsClear(Vec2 from, Vec2 to, float clearance) const {
    // In the open, every cell that the samples could fall in is free, which is quicker to see.
    if (IsAllFree(from, to, clearance)) {
        return true;
    }
    constexpr float kSamplesPerUnit = 3;
    const int samples = static_cast<int>(Distance(from, to) * kSamplesPerUnit) + 1;
    // The corners of the square about a point lie in two columns and two rows at most.
    const float back = -clearance;
    for (int i = 1; i <= samples; ++i) {
        const Vec2 point = Lerp(from, to, static_cast<float>(i) / static_cast<float>(samples));
        const int left = ColumnAt({point.x + back, 0});
        const int right = ColumnAt({point.x + clearance, 0});
        const int below = RowAt({0, point.y + back}) * width_;
        const int above = RowAt({0, point.y + clearance}) * width_;
        if ((blocked_[below + left] | blocked_[below + right] | blocked_[above + left] |
             blocked_[above + right]) != 0) {
            return false;
        }
    }
    return true;
}

// The cells ahead are the cell's own, and nothing beyond the farthest is looked for: wherever that is in
// sight, it is the waypoint. It is from all of the cell, or else, where the box between the point and it is
// free with the walker's clearance about it, from every point in that box, as the box that IsClear looks at
// first from such a point lies inside.
NavGrid::Alike NavGrid::AlikeAround(int cell, Vec2 from, Vec2 farthest, float clearance) const {
    constexpr float kFar = std::numeric_limits<float>::infinity();
    if (IsClearFromCell(cell, farthest, clearance)) {
        return {cell, {{-kFar, -kFar}, {kFar, kFar}}};
    }
    if (IsAllFree(from, farthest, clearance)) {
        return {cell,
                {{std::min(from.x, farthest.x), std::min(from.y, farthest.y)},
                 {std::max(from.x, farthest.x), std::max(from.y, farthest.y)}}};
    }
    return {};
}

bool NavGrid::CanReach(Vec2 from, Vec2 goal) {
    return StartCell(from, FlowTo(goal)) != kNone;
}

std::optional<Vec2> NavGrid::Waypoint(Vec2 from, Vec2 goal, float clearance, Alike* alike) {
    if (alike) {
        alike->cell = kNone;
    }
    const Flow& flow = FlowTo(goal);
    int cell = StartCell(from, flow);
    if (cell == kNone) {
        return std::nullopt;
    }
    if (cell != CellAt(from)) {
        return Centre(cell);
    }
    // The cells ahead; the point of one is only worked out when it is looked at.
    const int own = cell;
    const int goalCell = CellAt(goal);
    std::array<int, kLookAhead> ahead;
    for (int& next : ahead) {
        const bool arrived = flow[cell] == cell;
        cell = flow[cell];
        next = arrived || cell == goalCell ? kNone : cell;
    }
    const auto point = [&](int next) { return next == kNone ? goal : Centre(next); };
    for (size_t i = kLookAhead - 1; i > 0; --i) {
        if (const Vec2 to = point(ahead[i]); IsClear(from, to, clearance)) {
            if (alike && i == kLookAhead - 1) {
                *alike = AlikeAround(own, from, to, clearance);
            }
            return to;
        }
    }
    return point(ahead.front());
}

}  // namespace engine
