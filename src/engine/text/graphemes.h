#pragma once

#include <string_view>

namespace engine::graphemes {

// A grapheme is what a player takes for one letter: a base with its accents and marks, a syllable of Thai or
// Devanagari, or an emoji with its skin tone, a flag, a keycap or a family joined into one picture. The caret
// moves over whole graphemes, and they are removed whole. Offsets are in bytes of UTF-8.

// The offset of the following or preceding grapheme's start, stopping at the ends.
std::size_t Next(std::string_view text, std::size_t offset);
std::size_t Previous(std::string_view text, std::size_t offset);
// The start of the grapheme that `offset` lies in (`offset` itself when a grapheme starts there).
std::size_t Floor(std::string_view text, std::size_t offset);
// The longest start of `text` that is whole graphemes of at most `characters` characters in all.
std::string_view Truncate(std::string_view text, std::size_t characters);

}  // namespace engine::graphemes
