#pragma once

#include <string>
#include <string_view>

#include "engine/core/strings.h"
#include "engine/text/format.h"
#include "game/foundation/prelude.h"

namespace game {

// For texts that must be numbers: anything else throws.
int RequireInt(std::string_view text);
float RequireFloat(std::string_view text);

// Wraps the text in a rich-text colour tag; the colour is written "#RRGGBB".
std::string Colored(std::string_view text, std::string_view color);

}  // namespace game
