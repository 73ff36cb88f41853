#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Declares an `enum class Name : int` whose names are known at run time. Values are integer literals or
// count on from the one before; two names may share a value. Use it at namespace scope:
//
//     ENGINE_ENUM(MonType, Ground, Fly, Burrow = 10);
#define ENGINE_ENUM(Name, ...)                                       \
    enum class Name : int { __VA_ARGS__ };                           \
    inline const ::engine::EnumTable& EnumTableOf(Name) {            \
        static const ::engine::EnumTable table(#Name, #__VA_ARGS__); \
        return table;                                                \
    }                                                                \
    static_assert(true)

namespace engine {

// The names and values of one ENGINE_ENUM, in the order of their declaration.
class EnumTable {
public:
    struct Entry {
        std::string_view name;
        int value;
    };

    EnumTable(std::string_view type, std::string_view declaration);

    // The first name of the value, or its decimal number when it has none.
    std::string NameOf(int value) const;
    bool Has(int value) const;
    std::optional<int> Find(std::string_view name) const;
    // Throws when there is no such name.
    int Parse(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::string_view type_;
    std::vector<Entry> entries_;
};

template <class E>
constexpr int ToInt(E value) {
    return static_cast<int>(value);
}

template <class E>
std::string EnumName(E value) {
    return EnumTableOf(value).NameOf(ToInt(value));
}

template <class E>
bool IsNamed(E value) {
    return EnumTableOf(value).Has(ToInt(value));
}

template <class E>
std::optional<E> FindEnum(std::string_view name) {
    const std::optional<int> value = EnumTableOf(E{}).Find(name);
    return value ? std::optional<E>(static_cast<E>(*value)) : std::nullopt;
}

template <class E>
E ParseEnum(std::string_view name) {
    return static_cast<E>(EnumTableOf(E{}).Parse(name));
}

template <class E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const EnumTable::Entry& entry : EnumTableOf(E{}).entries()) {
        values.push_back(static_cast<E>(entry.value));
    }
    return values;
}

}  // namespace engine
