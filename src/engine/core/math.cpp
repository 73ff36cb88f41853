/*
 * Works out rotations, distances, inverse transforms and colours, with a fallback value where a
 * zero length or zero determinant would otherwise be divided by.
 */
#include "engine/core/math.h"

#include <charconv>

namespace engine {

int RoundToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Clamped as double, because float cannot hold 2147483647 and would round it to 2147483648,
    // past the range of the cast.
    return static_cast<int>(std::clamp<double>(std::nearbyint(value), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

Vec2 Vec2::FromAngle(float degrees) {
    return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}

Vec2 Vec2::Normalized() const {
    const float length = Length();
    return length > 0.00001f ? *this / length : Vec2{};
}

Vec2 Vec2::Rotated(float degrees) const {
    const Vec2 turn = FromAngle(degrees);
    return {x * turn.x - y * turn.y, x * turn.y + y * turn.x};
}

Vec2 MoveTowards(Vec2 from, Vec2 to, float step) {
    const float distance = Distance(from, to);
    return distance <= step || distance == 0 ? to : from + (to - from) * (step / distance);
}

Affine Affine::Inverse() const {
    const float determinant = Cross(xAxis, yAxis);
    Affine inverse;
    if (determinant != 0) {
        inverse.xAxis = Vec2{yAxis.y, -xAxis.y} / determinant;
        inverse.yAxis = Vec2{-yAxis.x, xAxis.x} / determinant;
    }
    // Needs the inverted axes set above: this origin makes the inverse send the old origin to
    // zero.
    inverse.origin = -inverse.Direction(origin);
    return inverse;
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    uint32_t bits = 0;
    // Overflow also stops at the end, but takes at least nine digits, which no case below accepts.
    if (std::from_chars(text.begin(), text.end(), bits, 16).ptr != text.end()) {
        return std::nullopt;
    }
    switch (text.size()) {
    case 3:
        // Doubles each digit: 0xA00 * 0x1100 is 0xAA0000, so #ABC becomes 0xAABBCC.
        return Hex((bits & 0xF00) * 0x1100 + (bits & 0xF0) * 0x110 + (bits & 0xF) * 0x11);
    case 6:
        return Hex(bits);
    case 8:
        return Hex(bits >> 8, static_cast<float>(bits & 255) / 255);
    default:
        return std::nullopt;
    }
}

}  // namespace engine
