#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace engine {

// A circle (one point), a box (four corners) or an open line in the world, thickened by `radius`.
struct Shape {
    std::vector<Vec2> points;
    float radius = 0;
    bool isLine = false;
    Rect bounds;

    static Shape Circle(Vec2 centre, float radius);

    void UpdateBounds();
    bool Overlaps(const Shape& other) const;
    // `direction` is a unit vector. The hit's collider is left empty.
    std::optional<RayHit> Cast(Vec2 origin, Vec2 direction, float distance) const;
};

}  // namespace engine
