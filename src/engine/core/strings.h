#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

std::string_view Trim(std::string_view text);
// Keeps empty pieces, so an empty text is one empty piece. The pieces point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);
// The pieces between blanks.
std::vector<std::string_view> Words(std::string_view text);

// The whole text must be the number; blanks around it and a sign are allowed.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// A map whose `find` takes a string_view. Its order is arbitrary: nothing may depend on it.
template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

}  // namespace engine
