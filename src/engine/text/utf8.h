#pragma once

#include <string_view>

namespace engine::utf8 {

// Reads the character at `offset` and moves past it. A malformed byte reads as U+FFFD.
char32_t Decode(std::string_view text, std::size_t& offset);
// The offset of the following or preceding character, stopping at the ends.
std::size_t Next(std::string_view text, std::size_t offset);
std::size_t Previous(std::string_view text, std::size_t offset);
// In characters.
std::size_t Length(std::string_view text);
std::string_view Truncate(std::string_view text, std::size_t characters);

}  // namespace engine::utf8
