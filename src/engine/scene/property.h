#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {

// A value that a clip can key: up to four numbers, which blend, or a name, which does not.
struct PropertyValue {
    std::array<float, 4> numbers{};
    std::string text;
};

// Reads and writes one animatable value of a component; see Component::FindProperty.
struct Property {
    std::function<PropertyValue()> get;
    std::function<void(const PropertyValue&)> set;

    static Property OfFloat(std::function<float()> get, std::function<void(float)> set);
    static Property OfVec2(std::function<Vec2()> get, std::function<void(Vec2)> set);
    static Property OfColor(std::function<Color()> get, std::function<void(Color)> set);
    static Property OfText(std::function<std::string()> get, std::function<void(const std::string&)> set);
};

}  // namespace engine
