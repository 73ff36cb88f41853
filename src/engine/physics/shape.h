#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace engine {

// The points of a shape. A circle's one and a box's four stay within it; only a longer line takes memory of
// its own, so that the step, which brings every collider's shape up to date, need not go elsewhere for them.
class ShapePoints {
public:
    ShapePoints() = default;
    ShapePoints(std::initializer_list<Vec2> points) { assign(points); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Vec2* begin() { return data(); }
    Vec2* end() { return data() + size_; }
    const Vec2* begin() const { return data(); }
    const Vec2* end() const { return data() + size_; }
    Vec2& operator[](size_t index) { return data()[index]; }
    const Vec2& operator[](size_t index) const { return data()[index]; }
    Vec2& front() { return data()[0]; }
    const Vec2& front() const { return data()[0]; }

    void clear() { resize(0); }
    // New points are at the origin.
    void resize(size_t size);
    void push_back(Vec2 point);
    void assign(std::span<const Vec2> points);
    void assign(std::initializer_list<Vec2> points) { assign(std::span(points.begin(), points.size())); }

private:
    static constexpr size_t kWithin = 4;

    Vec2* data() { return size_ <= kWithin ? within_.data() : beyond_.data(); }
    const Vec2* data() const { return size_ <= kWithin ? within_.data() : beyond_.data(); }

    uint32_t size_ = 0;
    std::array<Vec2, kWithin> within_{};
    std::vector<Vec2> beyond_;
};

// A circle (one point), a box (four corners) or an open line in the world, thickened by `radius`.
struct Shape {
    ShapePoints points;
    float radius = 0;
    bool isLine = false;
    Rect bounds;

    static Shape Circle(Vec2 centre, float radius);

    // Every physics step brings thousands of circles up to date, most of the battle's colliders: theirs is
    // worked out here, as the walk over the points would work it out.
    void UpdateBounds() {
        if (points.size() != 1) {
            return UpdateBoundsOfPoints();
        }
        bounds = CircleBounds(points.front(), radius);
    }
    static Rect CircleBounds(Vec2 centre, float radius) {
        return {{std::min(kMaxFloat, centre.x - radius), std::min(kMaxFloat, centre.y - radius)},
                {std::max(-kMaxFloat, centre.x + radius), std::max(-kMaxFloat, centre.y + radius)}};
    }
    bool Overlaps(const Shape& other) const;
    // `direction` is a unit vector. The hit's collider is left empty.
    std::optional<RayHit> Cast(Vec2 origin, Vec2 direction, float distance) const;

private:
    void UpdateBoundsOfPoints();
};

}  // namespace engine
