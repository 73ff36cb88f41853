/*
 * Turns objects into JSON text and back with a single field list for both directions. Write and
 * Read each start from a root object and hand a Fields to the walk, which names the members;
 * Member and Element step down into the tree, and Visit copies one value in the direction that the
 * reading flag sets. Each Fields refers to a node of the tree that Write or Read holds, so it must
 * not outlive that call. When reading, a value of the wrong kind throws instead of being
 * converted.
 */
#include "game/player/fields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <stdexcept>
#include <utility>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

void Expect(bool fits, const char* wanted, const Json& found) {
    if (!fits) {
        throw std::runtime_error(fmt::format("JSON holds {} where {} belongs", found.type_name(), wanted));
    }
}

template <class Integer>
Integer ReadInteger(const Json& node) {
    Expect(node.is_number_integer(), "a whole number", node);
    // The parser keeps non-negative numbers as unsigned and negative ones as signed, so the check
    // reads the matching type. 3,000,000,000 for an int throws and does not wrap round.
    const bool fits = node.is_number_unsigned() ? std::in_range<Integer>(node.get<std::uint64_t>())
                                                : std::in_range<Integer>(node.get<std::int64_t>());
    Expect(fits, "a smaller number", node);
    return node.get<Integer>();
}

// The double that prints like the float does: 0.1f is stored as 0.1, not as 0.10000000149011612.
double Widen(float value) {
    const std::string digits = fmt::to_string(value);
    double wide = value;
    std::from_chars(digits.data(), digits.data() + digits.size(), wide);
    // Keeps the short form only if it converts back to the very same float.
    return static_cast<float>(wide) == value ? wide : value;
}

}  // namespace

std::string Fields::Write(const Walk& walk) {
    Json root = Json::object();
    Fields fields(root, false);
    walk(fields);
    // A stray byte in a name must not make the whole record unsavable.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Values are assigned during the walk, so an exception midway can leave the target partly filled.
void Fields::Read(std::string_view json, const Walk& walk) {
    // With exceptions off, broken text gives a discarded value, which is no object either and
    // fails the next test.
    Json root = Json::parse(json, nullptr, false);
    if (!root.is_object()) {
        throw std::runtime_error("The text is not a JSON object");
    }
    Fields fields(root, true);
    walk(fields);
}

std::optional<Fields> Fields::Member(const char* key) {
    if (!reading) {
        // Finish one member before asking for the next: ordered_json keeps members in a vector,
        // and a new key can move the earlier ones.
        return Fields((*node)[key], false);
    }
    const auto found = node->find(key);
    // Null and empty text count as absent, whatever type the field has.
    if (found == node->end() || found->is_null() || *found == "") {
        return std::nullopt;
    }
    return Fields(*found, true);
}

// The index must be below the size that BeginArray returned.
Fields Fields::Element(std::size_t index) {
    return Fields((*node)[index], reading);
}

// Makes an object without fields come out as {} and not as null.
void Fields::BeginObject() {
    if (reading) {
        Expect(node->is_object(), "an object", *node);
    } else {
        *node = Json::object();
    }
}

// When reading, the size passed in is ignored and the stored length returned. When writing, all
// elements are created at once, so filling them does not move the list.
std::size_t Fields::BeginArray(std::size_t size) {
    if (reading) {
        Expect(node->is_array(), "a list", *node);
    } else {
        *node = Json::array_t(size);
    }
    return node->size();
}

void Fields::Visit(bool& value) {
    if (reading) {
        Expect(node->is_boolean(), "a truth value", *node);
        value = node->get<bool>();
    } else {
        *node = value;
    }
}

void Fields::Visit(int& value) {
    if (reading) {
        value = ReadInteger<int>(*node);
    } else {
        *node = value;
    }
}

void Fields::Visit(std::int64_t& value) {
    if (reading) {
        value = ReadInteger<std::int64_t>(*node);
    } else {
        *node = value;
    }
}

void Fields::Visit(float& value) {
    double wide = reading ? 0 : Widen(value);
    Visit(wide);
    if (reading) {
        value = static_cast<float>(wide);
    }
}

void Fields::Visit(double& value) {
    // Member already filters out null, so one arrives here only as a list element, and value then
    // stays as it was.
    if (!reading) {
        *node = value;
    } else if (!node->is_null()) {  // JSON has no infinity and writes null for it
        Expect(node->is_number(), "a number", *node);
        value = node->get<double>();
    }
}

void Fields::Visit(std::string& value) {
    if (reading) {
        Expect(node->is_string(), "a text", *node);
        value = node->get<std::string>();
    } else {
        *node = value;
    }
}

}  // namespace game
