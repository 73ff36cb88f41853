/*
 * Turns the text of an enum's declaration into a list of names and values, which the lookups scan
 * in order, so that the first match declared wins. The names are views into that text, which must
 * outlive the table; ENGINE_ENUM passes string literals.
 */
#include "engine/core/enum.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace engine {

EnumTable::EnumTable(std::string_view type, std::string_view declaration) : type_(type) {
    int next = 0;
    for (const std::string_view item : Split(declaration, ',')) {
        const size_t equals = item.find('=');
        const std::string_view name = Trim(item.substr(0, equals));
        // A trailing comma leaves an empty item.
        if (name.empty()) {
            continue;
        }
        if (equals != std::string_view::npos) {
            const std::optional<int> value = ParseInt(item.substr(equals + 1));
            if (!value) {
                Fail("{}::{} is not given a decimal literal", type, name);
            }
            next = *value;
        }
        // Counts on from the last value: "Ground, Fly, Burrow = 10, Dig" gives 0, 1, 10 and 11.
        entries_.push_back({name, next++});
    }
}

std::string EnumTable::NameOf(int value) const {
    const auto found = std::ranges::find(entries_, value, &Entry::value);
    return found == entries_.end() ? std::to_string(value) : std::string(found->name);
}

bool EnumTable::Has(int value) const {
    return std::ranges::find(entries_, value, &Entry::value) != entries_.end();
}

std::optional<int> EnumTable::Find(std::string_view name) const {
    const auto found = std::ranges::find(entries_, name, &Entry::name);
    return found == entries_.end() ? std::nullopt : std::optional(found->value);
}

int EnumTable::Parse(std::string_view name) const {
    const std::optional<int> value = Find(name);
    if (!value) {
        Fail("\"{}\" is not a {}", name, type_);
    }
    return *value;
}

}  // namespace engine
