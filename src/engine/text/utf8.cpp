/*
 * Walks UTF-8 text by byte offset, one character at a time. Decode decides how many bytes make up
 * a character, and Next, Length and Truncate build on it, so malformed bytes count alike in all
 * three. Offsets are in bytes, counts in characters.
 */
#include "engine/text/utf8.h"

#include <bit>

namespace engine::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

// Needs `offset` below the text's size. The lead byte 0xE2 has three leading ones, so `length` is
// 3 and the mask 0x0F keeps its payload bits.
char32_t Decode(std::string_view text, std::size_t& offset) {
    const auto lead = static_cast<unsigned char>(text[offset++]);
    const int length = std::countl_one(lead);
    if (length == 0) {
        return lead;
    }
    if (length == 1 || length > 4) {
        return kReplacement;
    }
    char32_t character = lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        // The byte that breaks the sequence is left unread, so the next call starts on it.
        if (offset >= text.size() || !IsContinuation(text[offset])) {
            return kReplacement;
        }
        character = character << 6 | (static_cast<unsigned char>(text[offset++]) & 0x3Fu);
    }
    return character;
}

std::size_t Next(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        return text.size();
    }
    Decode(text, offset);
    return offset;
}

std::size_t Previous(std::string_view text, std::size_t offset) {
    while (offset > 0 && IsContinuation(text[--offset])) {
    }
    return offset;
}

std::size_t Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t offset = 0; offset < text.size(); offset = Next(text, offset)) {
        ++length;
    }
    return length;
}

std::string_view Truncate(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    for (; characters > 0 && end < text.size(); --characters) {
        end = Next(text, end);
    }
    return text.substr(0, end);
}

}  // namespace engine::utf8
