#pragma once

#include <string_view>

#include "game/foundation/prelude.h"

// Lines for a developer to find again in the log.
namespace game::D {

ENGINE_ENUM(Color, aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, lightblue, lime, magenta,
            maroon, navy, olive, purple, red, silver, teal, white, yellow, MAX);

inline void Log(std::string_view obj, Color color = Color::MAX) {
    if (color == Color::MAX) {
        engine::Log::Info("{}", obj);
    } else {
        engine::Log::Info("<color={0}>{1}</color>", EnumName(color), obj);
    }
}

}  // namespace game::D
