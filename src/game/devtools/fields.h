#pragma once

#include <optional>
#include <string_view>

#include "engine/core/enum.h"
#include "engine/core/strings.h"
#include "engine/scene/node.h"
#include "engine/ui/input_field.h"
#include "game/foundation/prelude.h"

namespace game {

enum class TimerType;

// What a developer types into the cheat menus. A number is a decimal integer; an enumeration is a value's
// name or its number, and only a value that the enumeration has.
std::optional<int> ReadInt(std::string_view text);

template <class E>
std::optional<E> ReadEnum(std::string_view text) {
    text = Trim(text);
    if (const std::optional<int> number = ReadInt(text)) {
        return IsNamed(static_cast<E>(*number)) ? std::optional<E>(static_cast<E>(*number)) : std::nullopt;
    }
    return FindEnum<E>(text);
}

// Use counters have no names at run time elsewhere; these are the ones of the record.
std::optional<TimerType> ReadTimerType(std::string_view text);

// The text of the input field of that name under `root`; empty when there is none.
std::string FieldText(const Node* root, std::string_view name);

}  // namespace game
