#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// Reads or writes the JSON form of a type that lists its fields once, for both directions:
//
//     void Describe(Fields& f) {
//         f("t", t);
//         f("l_ab", l_ab);
//     }
//
// A field is a number, truth value, text, enumeration (kept as its number), vector, optional or another
// described type. Keys are written in the order listed. On reading, an absent, null or blank value leaves
// the field as it is, unknown keys are ignored, and a value of the wrong kind throws.
class Fields {
public:
    using Walk = std::function<void(Fields&)>;

    template <class T>
    void operator()(const char* key, T& value) {
        if (std::optional<Fields> member = Member(key)) {
            member->Visit(value);
        }
    }

    // An empty optional is written as no key at all.
    template <class T>
    void operator()(const char* key, std::optional<T>& value) {
        if (!reading && !value) {
            return;
        }
        if (std::optional<Fields> member = Member(key)) {
            member->Visit(value ? *value : value.emplace());
        }
    }

    // Use ToJson and FromJson below.
    static std::string Write(const Walk& walk);
    static void Read(std::string_view json, const Walk& walk);

private:
    Fields(nlohmann::ordered_json& node, bool reading) : node(&node), reading(reading) {}

    std::optional<Fields> Member(const char* key);
    Fields Element(std::size_t index);
    void BeginObject();
    // Returns the number of elements: `size` when writing, the stored number when reading.
    std::size_t BeginArray(std::size_t size);

    void Visit(bool& value);
    void Visit(int& value);
    void Visit(std::int64_t& value);
    void Visit(float& value);
    void Visit(double& value);
    void Visit(std::string& value);

    template <class T>
    void Visit(std::vector<T>& list) {
        const std::size_t size = BeginArray(list.size());
        if (reading) {
            list.clear();
            list.resize(size);
        }
        for (std::size_t i = 0; i < size; ++i) {
            Element(i).Visit(list[i]);
        }
    }

    template <class T>
    void Visit(T& value) {
        if constexpr (std::is_enum_v<T>) {
            int number = static_cast<int>(value);
            Visit(number);
            if (reading) {
                value = static_cast<T>(number);
            }
        } else {
            BeginObject();
            if constexpr (requires { value.Describe(*this); }) {
                value.Describe(*this);
            } else {
                Describe(*this, value);  // a free function, for a type that knows nothing of JSON
            }
        }
    }

    nlohmann::ordered_json* node;
    bool reading;
};

template <class T>
std::string ToJson(const T& value) {
    // Describe serves both directions, so it cannot be const; writing changes nothing.
    return Fields::Write([&](Fields& f) { const_cast<T&>(value).Describe(f); });
}

// Throws std::runtime_error unless the text is a JSON object that fits the type.
template <class T>
T FromJson(std::string_view json) {
    T value;
    Fields::Read(json, [&](Fields& f) { value.Describe(f); });
    return value;
}

}  // namespace game
