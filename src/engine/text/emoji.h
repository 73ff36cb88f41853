#pragma once

#include <string_view>

namespace engine::emoji {

// Whether a character is drawn as an emoji unless a text selector follows it.
bool HasEmojiPresentation(char32_t character);
// The skin tones, which change the emoji before them.
bool IsModifier(char32_t character);

// Whether `character`, of `length` bytes at `offset`, begins an emoji by what follows it: the emoji
// selector, a skin tone or a keycap's frame.
bool StartsEmoji(std::string_view text, std::size_t offset, std::size_t length, char32_t character);
// Whether a text selector follows the character.
bool TextFollows(std::string_view text, std::size_t offset, std::size_t length);
// Whether the zero width joiner, which makes one emoji of two, stands just before `offset`.
bool FollowsJoiner(std::string_view text, std::size_t offset);

}  // namespace engine::emoji
