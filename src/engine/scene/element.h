#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// One XML element of a template, with its includes, parameters, styles and theme values already resolved.
// Elements live as long as the process. Every getter throws, naming file and line, when the value is
// malformed, or when it is absent and no fallback is given; an attribute that nothing reads is an error too.
class Element {
public:
    const std::string& tag() const { return tag_; }
    // "file:line".
    const std::string& where() const { return where_; }
    [[noreturn]] void Fail(std::string_view message) const;

    bool Has(std::string_view name) const;
    const std::string& String(std::string_view name) const;
    std::string String(std::string_view name, std::string_view fallback) const;
    int Int(std::string_view name) const;
    int Int(std::string_view name, int fallback) const;
    float Float(std::string_view name) const;
    float Float(std::string_view name, float fallback) const;
    bool Bool(std::string_view name, bool fallback = false) const;
    // "x y", or one number for both.
    Vec2 Vector(std::string_view name) const;
    Vec2 Vector(std::string_view name, Vec2 fallback) const;
    Color Colour(std::string_view name, Color fallback = Color::White()) const;
    // Blank-separated lists; empty when absent.
    std::vector<std::string> Words(std::string_view name) const;
    std::vector<float> Floats(std::string_view name) const;
    // "x y, x y, ...".
    std::vector<Vec2> Points(std::string_view name) const;
    // An ENGINE_ENUM by name or number.
    template <class E>
    E Enum(std::string_view name, E fallback) const {
        return Has(name) ? static_cast<E>(EnumValue(name, EnumTableOf(fallback))) : fallback;
    }
    // The position of the value among the blank-separated `choices`; 0 when absent.
    int Choice(std::string_view name, std::string_view choices) const;

    // The action that the attribute names, exposed on `user`'s node or above it; empty when the attribute is
    // absent. "Name:text" passes the text. That it exists is checked when the whole template is loaded.
    std::function<void()> Handler(std::string_view name, Component* user) const;

    // Children whose tag starts in lower case are data for the components, not nodes.
    std::vector<const Element*> Data(std::string_view tag) const;

private:
    friend class Instantiation;
    friend class TemplateLibrary;

    struct Attribute {
        std::string name;
        std::string value;
        mutable bool read = false;
    };

    const std::string* Read(std::string_view name) const;
    int EnumValue(std::string_view name, const EnumTable& table) const;
    bool IsData() const;

    std::string tag_;
    std::string where_;
    std::string source_;  // The template it was written in.
    std::vector<Attribute> attributes_;
    std::vector<Element> children_;
    mutable bool read_ = false;
};

}  // namespace engine
