/*
 * Turns the text of an element's attributes into typed values and reports bad ones with the
 * element's place and tag. Attribute lookups go through Read(), which marks what was asked for,
 * and Data() marks children likewise. Conversions pass through Checked(). A fallback stands in
 * only for an absent attribute: one that is present but malformed still fails.
 */
#include "engine/scene/element.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace engine {
namespace {

// The attribute must be present, since the message quotes its text. Relies on Fail() not
// returning, as the value is taken right after it.
template <class T>
T Checked(const Element& element, std::string_view name, const std::optional<T>& value,
          std::string_view kind) {
    if (!value) {
        element.Fail(fmt::format("{}=\"{}\" is not {}", name, element.String(name), kind));
    }
    return *value;
}

// A single word is both front and back, so "2" gives (2, 2) and "2 1" gives (2, 1). No words, or
// more than two, give nothing.
std::optional<Vec2> ParseVector(std::string_view text) {
    const std::vector<std::string_view> words = Words(text);
    if (words.empty() || words.size() > 2) {
        return std::nullopt;
    }
    const std::optional<float> x = ParseFloat(words.front());
    const std::optional<float> y = ParseFloat(words.back());
    return x && y ? std::optional(Vec2{*x, *y}) : std::nullopt;
}

}  // namespace

void Element::Fail(std::string_view message) const {
    engine::Fail("{}: <{}>: {}", where_, tag_, message);
}

// The first attribute of that name wins. Null means absent, whereas an empty value is found.
const std::string* Element::Read(std::string_view name) const {
    for (const Attribute& attribute : attributes_) {
        if (attribute.name == name) {
            attribute.read = true;
            return &attribute.value;
        }
    }
    return nullptr;
}

// Goes by a lower-case first letter; the tag must not be empty.
bool Element::IsData() const {
    return tag_.front() >= 'a' && tag_.front() <= 'z';
}

// Asking counts as reading, even if the value is never fetched.
bool Element::Has(std::string_view name) const {
    return Read(name) != nullptr;
}

const std::string& Element::String(std::string_view name) const {
    const std::string* value = Read(name);
    if (!value) {
        Fail(fmt::format("needs the attribute \"{}\"", name));
    }
    return *value;
}

// Returns a copy, because the fallback has no string in the element to refer to.
std::string Element::String(std::string_view name, std::string_view fallback) const {
    const std::string* value = Read(name);
    return value ? *value : std::string(fallback);
}

int Element::Int(std::string_view name) const {
    return Checked(*this, name, ParseInt(String(name)), "a whole number");
}

int Element::Int(std::string_view name, int fallback) const {
    return Has(name) ? Int(name) : fallback;
}

float Element::Float(std::string_view name) const {
    return Checked(*this, name, ParseFloat(String(name)), "a number");
}

float Element::Float(std::string_view name, float fallback) const {
    return Has(name) ? Float(name) : fallback;
}

bool Element::Bool(std::string_view name, bool fallback) const {
    // The position in the list is the value: "true" is 1, and a word other than these two fails.
    return Has(name) ? Choice(name, "false true") == 1 : fallback;
}

Vec2 Element::Vector(std::string_view name) const {
    return Checked(*this, name, ParseVector(String(name)), "one or two numbers");
}

Vec2 Element::Vector(std::string_view name, Vec2 fallback) const {
    return Has(name) ? Vector(name) : fallback;
}

Color Element::Colour(std::string_view name, Color fallback) const {
    return Has(name) ? Checked(*this, name, Color::Parse(String(name)), "a colour") : fallback;
}

// An absent attribute gives an empty list, the same as an empty one.
std::vector<std::string> Element::Words(std::string_view name) const {
    const std::string* value = Read(name);
    const std::vector<std::string_view> words = engine::Words(value ? std::string_view(*value) : "");
    return {words.begin(), words.end()};
}

std::vector<float> Element::Floats(std::string_view name) const {
    std::vector<float> numbers;
    for (const std::string& word : Words(name)) {
        numbers.push_back(Checked(*this, name, ParseFloat(word), "a list of numbers"));
    }
    return numbers;
}

std::vector<Vec2> Element::Points(std::string_view name) const {
    std::vector<Vec2> points;
    // String() would fail on an absent attribute, which here means no points. "0 0,1 2" gives (0,
    // 0) and (1, 2).
    if (Has(name)) {
        for (const std::string_view point : Split(String(name), ',')) {
            points.push_back(Checked(*this, name, ParseVector(point), "a list of points"));
        }
    }
    return points;
}

int Element::EnumValue(std::string_view name, const EnumTable& table) const {
    const std::optional<int> named = table.Find(String(name));
    // A name in the table goes first; otherwise a whole number is accepted as the value, without
    // being looked up in the table.
    return Checked(*this, name, named ? named : ParseInt(String(name)), "a known name");
}

// Returns the position of the word: "right" in "left center right" gives 2. An absent attribute
// gives 0, so the first choice is the default, and callers that cast the result to an enum depend
// on the order.
int Element::Choice(std::string_view name, std::string_view choices) const {
    if (!Has(name)) {
        return 0;
    }
    const std::vector<std::string_view> words = engine::Words(choices);
    const auto found = std::ranges::find(words, String(name));
    if (found == words.end()) {
        Fail(fmt::format("{}=\"{}\" is none of: {}", name, String(name), choices));
    }
    return static_cast<int>(found - words.begin());
}

// Looks at direct children only. The pointers lead into children_, so they hold only while that
// list stays as it is.
std::vector<const Element*> Element::Data(std::string_view tag) const {
    std::vector<const Element*> data;
    for (const Element& child : children_) {
        if (child.tag_ == tag) {
            child.read_ = true;
            data.push_back(&child);
        }
    }
    return data;
}

}  // namespace engine
