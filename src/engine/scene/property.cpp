/*
 * Wraps typed getters and setters into one common shape, so that a float, vector, colour or text
 * can be read and written as a PropertyValue without knowing the type behind it.
 */
#include "engine/scene/property.h"

namespace engine {

// The other three numbers read as 0 and are ignored on writing.
Property Property::OfFloat(std::function<float()> get, std::function<void(float)> set) {
    return {[get = std::move(get)] { return PropertyValue{{get()}}; },
            [set = std::move(set)](const PropertyValue& value) { set(value.numbers[0]); }};
}

Property Property::OfVec2(std::function<Vec2()> get, std::function<void(Vec2)> set) {
    return {[get = std::move(get)] {
                const Vec2 vector = get();
                return PropertyValue{{vector.x, vector.y}};
            },
            [set = std::move(set)](const PropertyValue& value) {
                set({value.numbers[0], value.numbers[1]});
            }};
}

// Both lambdas must keep the order r, g, b, a, with alpha in numbers[3].
Property Property::OfColor(std::function<Color()> get, std::function<void(Color)> set) {
    return {[get = std::move(get)] {
                const Color colour = get();
                return PropertyValue{{colour.r, colour.g, colour.b, colour.a}};
            },
            [set = std::move(set)](const PropertyValue& value) {
                const auto [r, g, b, a] = value.numbers;
                set({r, g, b, a});
            }};
}

Property Property::OfText(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    return {[get = std::move(get)] {
                // The numbers stay zero: the text alone carries the value.
                return PropertyValue{{}, get()};
            },
            [set = std::move(set)](const PropertyValue& value) { set(value.text); }};
}

}  // namespace engine
