/*
 * Tests thickened points, closed boxes and open lines for overlap and casts rays at them.
 * Thickness is never built as geometry: it becomes a reach that distances are compared with, or an
 * offset of a side. Overlaps and Cast both rest on IsWithin and on the walk over the sides, and
 * both read `bounds`, so UpdateBounds must have run since the points or radius last changed.
 */
#include "engine/physics/shape.h"

namespace engine {
namespace {

// A segment of no length gives `from`, which avoids dividing by zero; the clamp keeps the result
// between the ends.
Vec2 ClosestOnSegment(Vec2 point, Vec2 from, Vec2 to) {
    const float length = SqrDistance(from, to);
    return length == 0 ? from : Lerp(from, to, Clamp01(Dot(point - from, to - from) / length));
}

// How far along from-to, 0 to 1, it crosses a-b.
std::optional<float> Crossing(Vec2 from, Vec2 to, Vec2 a, Vec2 b) {
    const float area = Cross(to - from, b - a);
    // Zero for parallel segments or one without length, so two that lie along each other count as
    // not crossing.
    if (area == 0) {
        return std::nullopt;
    }
    // From (0,0) to (4,0) against (1,-1) to (1,1): the area is 8, t is 2/8 = 0.25 and u is 4/8 =
    // 0.5, so they cross at (1,0).
    const float t = Cross(a - from, b - a) / area;
    const float u = Cross(a - from, to - from) / area;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1 ? std::optional(t) : std::nullopt;
}

// Whether `test` holds for any side of a box or piece of a line.
template <class Test>
bool AnySide(const Shape& shape, Test test) {
    const size_t count = shape.points.size();
    // A box's last side wraps round to its first point, while a line stops one short. The test of
    // `count` also keeps `count - 1` from wrapping below zero for an empty line.
    for (size_t i = 0; count > 1 && i < (shape.isLine ? count - 1 : count); ++i) {
        if (test(shape.points[i], shape.points[(i + 1) % count])) {
            return true;
        }
    }
    return false;
}

bool IsWithin(Vec2 point, const Shape& shape, float reach) {
    if (shape.points.size() == 1) {
        return SqrDistance(point, shape.points.front()) <= reach * reach;
    }
    // A mirrored box winds the other way round.
    const auto leftOf = [&](Vec2 a, Vec2 b) { return Cross(b - a, point - a) > 0; };
    const auto rightOf = [&](Vec2 a, Vec2 b) { return Cross(b - a, point - a) < 0; };
    // Inside a box the point lies on the same side of all four edges, so just one of the two tests
    // holds; outside both do.
    if (!shape.isLine && AnySide(shape, leftOf) != AnySide(shape, rightOf)) {
        return true;
    }
    return AnySide(shape, [&](Vec2 a, Vec2 b) {
        return SqrDistance(point, ClosestOnSegment(point, a, b)) <= reach * reach;
    });
}

}  // namespace

void ShapePoints::resize(size_t size) {
    if (size <= kWithin) {
        if (size_ > kWithin) {
            std::copy_n(beyond_.begin(), size, within_.begin());
            beyond_.clear();
        }
        // Slots may still hold points from an earlier, longer content. Growing from 2 to 4 clears
        // slots 2 and 3; shrinking clears nothing.
        std::fill(within_.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(size_, size)),
                  within_.begin() + static_cast<std::ptrdiff_t>(size), Vec2{});
    } else {
        if (size_ <= kWithin) {
            beyond_.assign(within_.begin(), within_.begin() + size_);
        }
        beyond_.resize(size);
    }
    // Set last: the branches above need the old count, and data() picks the storage by it.
    size_ = static_cast<uint32_t>(size);
}

void ShapePoints::push_back(Vec2 point) {
    resize(size_ + 1);
    data()[size_ - 1] = point;
}

void ShapePoints::assign(std::span<const Vec2> points) {
    // The old points are dropped before the new ones are copied, so `points` must not view this
    // object's own.
    clear();
    resize(points.size());
    std::ranges::copy(points, data());
}

Shape Shape::Circle(Vec2 centre, float radius) {
    Shape shape{{centre}, radius};
    shape.UpdateBounds();
    return shape;
}

void Shape::UpdateBoundsOfPoints() {
    bounds = {{kMaxFloat, kMaxFloat}, {-kMaxFloat, -kMaxFloat}};
    for (const Vec2 point : points) {
        bounds.min = {std::min(bounds.min.x, point.x - radius), std::min(bounds.min.y, point.y - radius)};
        bounds.max = {std::max(bounds.max.x, point.x + radius), std::max(bounds.max.y, point.y + radius)};
    }
}

bool Shape::Overlaps(const Shape& other) const {
    if (!bounds.Overlaps(other.bounds)) {
        return false;
    }
    const float reach = radius + other.radius;
    if (points.size() == 1 || other.points.size() == 1) {
        return points.size() == 1 ? IsWithin(points.front(), other, reach)
                                  : IsWithin(other.points.front(), *this, reach);
    }
    // Two sides that don't cross are closest at an end of one of them, so testing the points is
    // enough there. Two bars laid as a plus may have no point near the other, which leaves the
    // crossing test to find them.
    return std::ranges::any_of(points, [&](Vec2 point) { return IsWithin(point, other, reach); }) ||
           std::ranges::any_of(other.points, [&](Vec2 point) { return IsWithin(point, *this, reach); }) ||
           AnySide(*this, [&](Vec2 from, Vec2 to) {
               return AnySide(other, [&](Vec2 a, Vec2 b) { return Crossing(from, to, a, b).has_value(); });
           });
}

std::optional<RayHit> Shape::Cast(Vec2 origin, Vec2 direction, float distance) const {
    if (IsWithin(origin, *this, radius)) {
        return RayHit{nullptr, origin, -direction, 0};
    }
    std::optional<RayHit> nearest;
    const auto hit = [&](float along, Vec2 normal) {
        if (along >= 0 && along <= distance && (!nearest || along < nearest->distance)) {
            nearest = RayHit{nullptr, origin + direction * along, normal, along};
        }
    };
    for (const Vec2 centre : points) {
        const float aside = Cross(direction, centre - origin);
        // With radius 5 and the centre 10 ahead and 3 aside, the ray enters at 10 - sqrt(25 - 9) =
        // 6. At radius 0 no point is hit here.
        if (std::abs(aside) < radius) {
            const float along = Dot(direction, centre - origin) - std::sqrt(radius * radius - aside * aside);
            hit(along, (origin + direction * along - centre).Normalized());
        }
    }
    // Nothing of the shape lies farther than this, so a huge `distance` does not cost the crossing
    // its precision.
    const float reach = std::min(distance, Distance(origin, bounds.Centre()) + bounds.Size().Length());
    AnySide(*this, [&](Vec2 a, Vec2 b) {
        Vec2 normal = Vec2{a.y - b.y, b.x - a.x}.Normalized();
        // Turned against the ray, so that the side is shifted by the radius towards where the ray
        // comes from.
        normal = Dot(normal, direction) > 0 ? -normal : normal;
        if (const auto t =
                Crossing(origin, origin + direction * reach, a + normal * radius, b + normal * radius)) {
            hit(*t * reach, normal);
        }
        // Keeps the walk going, since a later side may be nearer.
        return false;
    });
    return nearest;
}

}  // namespace engine
