#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A text with its tags taken out, and the stretches that they styled.
struct MarkedText {
    struct Span {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::optional<Color> color;
        bool bold = false;
        // When set, the span is one placeholder character that stands for this sprite.
        std::string sprite;
    };

    // Turns the name in a <sprite> tag into that of a sprite file, for games whose texts have their own
    // names.
    static inline std::string (*resolveSprite)(const std::string& name) = nullptr;

    static MarkedText Parse(std::string_view source);
    static MarkedText Literal(std::string_view source);

    std::string text;
    // In order, covering the whole text.
    std::vector<Span> spans;
};

}  // namespace engine
