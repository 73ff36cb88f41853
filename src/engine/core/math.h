#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr float kMaxFloat = std::numeric_limits<float>::max();

constexpr float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
// Rounds halves to the even neighbour, and saturates at the limits of int.
int RoundToInt(float value);

struct Vec2 {
    float x = 0;
    float y = 0;

    // The unit vector at an angle in degrees, anticlockwise from the x axis.
    static Vec2 FromAngle(float degrees);

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr Vec2& operator*=(float factor) { return *this = *this * factor; }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    // Zero for a vector shorter than 0.00001.
    Vec2 Normalized() const;
    // In degrees, anticlockwise from the x axis.
    float Angle() const { return std::atan2(y, x) * kRadToDeg; }
    Vec2 Rotated(float degrees) const;
};

constexpr Vec2 operator*(float factor, Vec2 vector) {
    return vector * factor;
}
constexpr Vec2 Scaled(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
constexpr float SqrDistance(Vec2 a, Vec2 b) {
    return (a - b).SqrLength();
}
constexpr Vec2 Reflect(Vec2 direction, Vec2 normal) {
    return direction - normal * (2 * Dot(direction, normal));
}
// Goes at most `step` towards `to`, without overshooting.
Vec2 MoveTowards(Vec2 from, Vec2 to, float step);

// `t` is not clamped.
constexpr float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr Vec2 Lerp(Vec2 from, Vec2 to, float t) {
    return from + (to - from) * t;
}

struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect Around(Vec2 centre, Vec2 size) { return {centre - size / 2, centre + size / 2}; }

    constexpr Vec2 Size() const { return max - min; }
    constexpr Vec2 Centre() const { return (min + max) / 2; }
    constexpr bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    constexpr bool Overlaps(const Rect& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D transform: where the x and y axes and the origin go.
struct Affine {
    Vec2 xAxis{1, 0};
    Vec2 yAxis{0, 1};
    Vec2 origin;

    // Inline, as every node's transform is worked out through it; only a turn asks for the sine and cosine.
    static Affine From(Vec2 position, float degrees, Vec2 scale) {
        const Vec2 turn = degrees == 0 ? Vec2{1, 0} : Vec2::FromAngle(degrees);
        return {turn * scale.x, Vec2{-turn.y, turn.x} * scale.y, position};
    }

    constexpr Vec2 Direction(Vec2 vector) const { return xAxis * vector.x + yAxis * vector.y; }
    constexpr Vec2 operator*(Vec2 point) const { return Direction(point) + origin; }
    constexpr Affine operator*(const Affine& inner) const {
        return {Direction(inner.xAxis), Direction(inner.yAxis), *this * inner.origin};
    }
    constexpr bool operator==(const Affine&) const = default;
    // A transform that flattens everything has no inverse; its scale is then ignored.
    Affine Inverse() const;
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        return {static_cast<float>(rgb >> 16 & 255) / 255, static_cast<float>(rgb >> 8 & 255) / 255,
                static_cast<float>(rgb & 255) / 255, alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {1, 1, 1, 0}; }
    // Reads "#RGB", "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> Parse(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color other) const {
        return {r * other.r, g * other.g, b * other.b, a * other.a};
    }
    constexpr bool operator==(const Color&) const = default;
};

constexpr Color Lerp(Color from, Color to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace engine
