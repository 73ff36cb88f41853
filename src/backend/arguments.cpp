#include "backend/arguments.h"

#include <fmt/format.h>

#include <simdjson.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

namespace backend {
namespace {

using Json = nlohmann::json;

constexpr int kMaxDepth = 8;
constexpr int kMaxValues = 4096;
constexpr std::size_t kMaxIdBytes = 256;

[[noreturn]] void Reject(const char* name, std::string_view expectation) {
    throw CallError(errors::kBadRequest, fmt::format("\"{}\" must be {}", name, expectation));
}

std::string CheckedText(const Json& value, const char* name, std::size_t maxBytes) {
    if (!value.is_string()) {
        Reject(name, "a text");
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > maxBytes) {
        throw CallError(errors::kTooLarge, fmt::format("\"{}\" is longer than {} bytes", name, maxBytes));
    }
    if (text.find('\0') != std::string::npos) {
        Reject(name, "free of null characters");
    }
    return text;
}

std::string CheckedId(const Json& value, const char* name) {
    std::string id = CheckedText(value, name, kMaxIdBytes);
    if (id.empty()) {
        Reject(name, "a text that is not empty");
    }
    return id;
}

// The code points of a text that the parser has already found to be UTF-8.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length && at + i < text.size(); ++i) {
            point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        points.push_back(point);
        at += length;
    }
    return points;
}

// Characters that show nothing, move text about or break lines: in a name they would let one player pass for
// another, or spoil the lists that show names.
bool IsInvisible(char32_t point) {
    constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},
        {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F}, {0x200B, 0x200F}, {0x2028, 0x202E},
        {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF9, 0xFFFB},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    return std::ranges::any_of(
        kRanges, [point](const auto& range) { return point >= range.first && point <= range.second; });
}

// Characters that set the direction of the text that follows, so that what comes after them reads the other
// way round: a title "Hello" can be made to end in the operator's name.
bool TurnsText(char32_t point) {
    return point == 0x061C || point == 0x200E || point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069);
}

bool BreaksLine(char32_t point) {
    return point == '\n' || point == '\r' || point == '\t' || point == 0x0085 || point == 0x2028 ||
           point == 0x2029;
}

bool IsControl(char32_t point) {
    return point < 0x20 || (point >= 0x7F && point <= 0x9F);
}

void AppendUtf8(std::string& text, char32_t point) {
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsBlank(char32_t point) {
    return point == ' ' || point == 0x00A0 || point == 0x1680 || (point >= 0x2000 && point <= 0x200A) ||
           point == 0x202F || point == 0x205F || point == 0x3000;
}

// What the names are folded and checked with. Made once, and then only read, from any thread.
struct NameRules {
    const icu::Normalizer2* fold = nullptr;
    USpoofChecker* checker = nullptr;
    // Letters, marks and digits of the scripts in everyday use, the printable ASCII signs, and emoji.
    icu::UnicodeSet allowed;
};

const NameRules& Rules() {
    static const NameRules rules = [] {
        UErrorCode status = U_ZERO_ERROR;
        NameRules made;
        made.fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
        made.checker = uspoof_open(&status);
        // One script, or Han with the kana or with Hangul, as Japanese and Korean names are written.
        uspoof_setRestrictionLevel(made.checker, USPOOF_HIGHLY_RESTRICTIVE);
        uspoof_setChecks(made.checker, USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS,
                         &status);
        made.allowed.applyPattern(u"[[:Extended_Pictographic:][\\u0020-\\u007E]]", status);
        made.allowed.addAll(*uspoof_getRecommendedUnicodeSet(&status));
        made.allowed.freeze();
        if (U_FAILURE(status)) {
            throw std::runtime_error(
                fmt::format("the rules for names cannot be made: {}", u_errorName(status)));
        }
        return made;
    }();
    return rules;
}

// The compatibility form with the case folded and default-ignorable characters left out.
icu::UnicodeString Folded(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString folded = Rules().fold->normalize(text, status);
    if (U_FAILURE(status)) {
        throw CallError(errors::kBadRequest, "a name must be valid text");
    }
    return folded;
}

// Every run of blanks (and of blank braille patterns, which draw as one) becomes one blank, with none at
// either end.
icu::UnicodeString OneBlank(const icu::UnicodeString& text) {
    icu::UnicodeString blanked;
    bool blank = true;
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const UChar32 point = text.char32At(at);
        if (u_isUWhiteSpace(point) || point == 0x2800) {
            blank = true;
            continue;
        }
        if (blank && !blanked.isEmpty()) {
            blanked.append(u' ');
        }
        blank = false;
        blanked.append(point);
    }
    return blanked;
}

bool IsMark(UChar32 point) {
    return (U_GET_GC_MASK(point) & U_GC_M_MASK) != 0;
}

}  // namespace

namespace {

// The parsed document as the service reads it, checked on the way: at most so deep and so many values (each
// object and array counting twice, as it opens and closes, and each name once), and no object that names a
// member twice, as two meanings could be read into it.
class Shape {
public:
    Json Copy(simdjson::dom::element element, int depth) {
        Count(depth);
        switch (element.type()) {
        case simdjson::dom::element_type::OBJECT: {
            Json object = Json::object();
            std::set<std::string_view> names;
            for (const auto [name, value] : simdjson::dom::object(element)) {
                Count(depth + 1);
                if (!names.insert(name).second) {
                    throw CallError(errors::kBadRequest, "the body names an argument twice");
                }
                object.emplace(std::string(name), Copy(value, depth + 1));
            }
            Count(depth);
            return object;
        }
        case simdjson::dom::element_type::ARRAY: {
            Json array = Json::array();
            for (const simdjson::dom::element value : simdjson::dom::array(element)) {
                array.push_back(Copy(value, depth + 1));
            }
            Count(depth);
            return array;
        }
        case simdjson::dom::element_type::STRING:
            return std::string(std::string_view(element));
        // A whole number that is not negative is unsigned, as the checks of the arguments expect.
        case simdjson::dom::element_type::INT64: {
            const std::int64_t number = std::int64_t(element);
            return number >= 0 ? Json(static_cast<std::uint64_t>(number)) : Json(number);
        }
        case simdjson::dom::element_type::UINT64:
            return std::uint64_t(element);
        case simdjson::dom::element_type::DOUBLE:
            return double(element);
        case simdjson::dom::element_type::BOOL:
            return bool(element);
        case simdjson::dom::element_type::NULL_VALUE:
            return nullptr;
        }
        return nullptr;
    }

private:
    void Count(int depth) {
        if (depth > kMaxDepth || ++values_ > kMaxValues) {
            throw CallError(errors::kBadRequest, "the body is nested too deeply or holds too many values");
        }
    }

    int values_ = 0;
};

// Read a letter at a time, which stops at the first value too deep or too many.
Json ParseByLetter(std::string_view body) {
    int values = 0;
    // The names of each object that is open, so that no argument can be given twice with two meanings.
    std::vector<std::set<std::string>> names;
    const auto limitShape = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth > kMaxDepth || ++values > kMaxValues) {
            throw CallError(errors::kBadRequest, "the body is nested too deeply or holds too many values");
        }
        if (event == Json::parse_event_t::object_start) {
            names.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            names.pop_back();
        } else if (event == Json::parse_event_t::key &&
                   !names.back().insert(parsed.get<std::string>()).second) {
            throw CallError(errors::kBadRequest, "the body names an argument twice");
        }
        return true;
    };
    return Json::parse(body, limitShape, /*allow_exceptions=*/false);
}

// Read in wide steps, checking the text as UTF-8 on the way, and then checked as above.
Json ParseInSteps(std::string_view body) {
    // A parser of its own for each call, as one kept by each worker would keep as much as the largest body
    // it has read.
    simdjson::dom::parser parser;
    simdjson::dom::element document;
    if (parser.parse(body.data(), body.size()).get(document) != simdjson::SUCCESS) {
        return Json::value_t::discarded;
    }
    return Shape().Copy(document, 0);
}

// The parser in wide steps marks every bracket, comma and colon of the body before it looks at any, and holds
// several bytes for each: a body with more of them than any honest call has, be they inside its texts, is
// read a letter at a time, which keeps nothing past the first value too many.
constexpr std::size_t kMostMarks = std::size_t{1} << 16;

bool FewMarks(std::string_view body) {
    std::size_t marks = 0;
    for (const char letter : body) {
        marks += static_cast<std::size_t>(letter == '[' || letter == '{' || letter == ',' || letter == ':');
    }
    return marks <= kMostMarks;
}

}  // namespace

// A save's body is a record of tens of kilobytes in one text, which a parser that looks at each letter in
// turn takes most of the call's own time to read.
Arguments Arguments::Parse(std::string_view body) {
    if (body.size() > kMaxBodyBytes) {
        throw CallError(errors::kTooLarge, "the body is too large");
    }
    auto object = std::make_shared<const Json>(FewMarks(body) ? ParseInSteps(body) : ParseByLetter(body));
    if (!object->is_object()) {
        throw CallError(errors::kBadRequest, "the body must be a JSON object");
    }
    return Arguments(std::move(object));
}

bool Arguments::Has(const char* name) const {
    return object_->contains(name);
}

bool Arguments::Flag(const char* name) const {
    const Json& value = Find(name);
    if (!value.is_boolean()) {
        Reject(name, "true or false");
    }
    return value.get<bool>();
}

std::int64_t Arguments::Integer(const char* name, std::int64_t least, std::int64_t most) const {
    const Json& value = Find(name);
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
    const bool overflows = value.is_number_unsigned() && value.get<std::uint64_t>() > kLargest;
    if (!value.is_number_integer() || overflows || value.get<std::int64_t>() < least ||
        value.get<std::int64_t>() > most) {
        Reject(name, fmt::format("a whole number from {} to {}", least, most));
    }
    return value.get<std::int64_t>();
}

std::string Arguments::Text(const char* name, std::size_t maxBytes) const {
    return CheckedText(Find(name), name, maxBytes);
}

std::string Arguments::Id(const char* name) const {
    return CheckedId(Find(name), name);
}

std::vector<std::string> Arguments::Ids(const char* name, std::size_t maxCount) const {
    std::vector<std::string> ids;
    for (const Json& value : FindList(name, maxCount)) {
        ids.push_back(CheckedId(value, name));
    }
    return ids;
}

std::string Arguments::Name(const char* name) const {
    std::string text = Id(name);
    const std::vector<char32_t> points = CodePoints(text);
    if (std::ssize(points) > kMaxNameLength || std::ranges::any_of(points, IsInvisible) ||
        IsBlank(points.front()) || IsBlank(points.back())) {
        Reject(name, fmt::format("up to {} printable characters, with no blank at an end", kMaxNameLength));
    }
    // Checked as it is compared: full-width and mathematical letters are the letters they stand for.
    const icu::UnicodeString folded = Folded(icu::UnicodeString::fromUTF8(text));
    const NameRules& rules = Rules();
    for (int32_t at = 0; at < folded.length(); at = folded.moveIndex32(at, 1)) {
        const UChar32 point = folded.char32At(at);
        if (!rules.allowed.contains(point)) {
            Reject(name, "letters, digits, the usual signs and emoji");
        }
        // A mark with no letter to join draws over whatever stands before it.
        if (IsMark(point) && (at == 0 || u_isUWhiteSpace(folded.char32At(folded.moveIndex32(at, -1))))) {
            Reject(name, "a name whose marks follow letters");
        }
    }
    // A name that mixes scripts can pass for another of one script, letter by letter.
    UErrorCode status = U_ZERO_ERROR;
    if (uspoof_check2UnicodeString(rules.checker, folded, nullptr, &status) != 0 || U_FAILURE(status)) {
        Reject(name, "a name in one script (Han may go with kana or Hangul)");
    }
    if (NameKey(text).empty()) {
        Reject(name, "a name that shows something");
    }
    return text;
}

std::string Arguments::Shown(const char* name, std::size_t maxBytes) const {
    return PlayerText(Text(name, maxBytes), name);
}

std::vector<Arguments> Arguments::Objects(const char* name, std::size_t maxCount) const {
    std::vector<Arguments> objects;
    for (const Json& value : FindList(name, maxCount)) {
        if (!value.is_object()) {
            Reject(name, "a list of objects");
        }
        objects.push_back(Arguments(std::shared_ptr<const Json>(object_, &value)));
    }
    return objects;
}

const Json& Arguments::Find(const char* name) const {
    const auto found = object_->find(name);
    if (found == object_->end()) {
        Reject(name, "given");
    }
    return *found;
}

const Json& Arguments::FindList(const char* name, std::size_t maxCount) const {
    const Json& value = Find(name);
    if (!value.is_array() || value.size() > maxCount) {
        Reject(name, fmt::format("a list of at most {} entries", maxCount));
    }
    return value;
}

std::string PlayerText(std::string_view text, const char* name) {
    std::string shown;
    shown.reserve(text.size());
    bool folding = false;
    for (const char32_t point : CodePoints(text)) {
        // A "\r\n" is one break, and so one blank.
        if (BreaksLine(point)) {
            if (!folding) {
                shown += ' ';
            }
            folding = point == '\r';
            continue;
        }
        folding = false;
        if (IsControl(point) || TurnsText(point)) {
            Reject(name, "a text without control characters or characters that turn text round");
        }
        AppendUtf8(shown, point);
    }
    return shown;
}

void RequireDepth(std::string_view json, int maxDepth, const char* name) {
    int depth = 0;
    bool quoted = false;
    for (std::size_t at = 0; at < json.size(); ++at) {
        const char letter = json[at];
        if (quoted) {
            if (letter == '\\') {
                ++at;
            } else if (letter == '"') {
                quoted = false;
            }
        } else if (letter == '"') {
            quoted = true;
        } else if (letter == '{' || letter == '[') {
            if (++depth > maxDepth) {
                Reject(name, fmt::format("JSON nested at most {} deep", maxDepth));
            }
        } else if (letter == '}' || letter == ']') {
            --depth;
        }
    }
}

int CountCharacters(std::string_view text) {
    const auto startsCharacter = [](unsigned char byte) { return (byte & 0xC0) != 0x80; };
    return static_cast<int>(std::ranges::count_if(text, startsCharacter));
}

std::string NameKey(std::string_view name) {
    const NameRules& rules = Rules();
    icu::UnicodeString key = OneBlank(Folded(icu::UnicodeString::fromUTF8(name)));
    // A skeleton can hold capitals (a digit zero is drawn like a capital O), so it is folded again, until
    // nothing changes.
    for (int round = 0; round < 3; ++round) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString skeleton;
        uspoof_getSkeletonUnicodeString(rules.checker, 0, key, skeleton, &status);
        if (U_FAILURE(status)) {
            throw CallError(errors::kBadRequest, "a name must be valid text");
        }
        icu::UnicodeString again = OneBlank(Folded(skeleton));
        if (again == key) {
            break;
        }
        key = std::move(again);
    }
    std::string utf8;
    return key.toUTF8String(utf8);
}

std::string EarlierNameKey(std::string_view name) {
    // Composed, with the case folded and the characters that show nothing (variation selectors, joiners and
    // the like) left out.
    utf8proc_uint8_t* folded = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
                     static_cast<utf8proc_ssize_t>(name.size()), &folded,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD |
                                                    UTF8PROC_IGNORE | UTF8PROC_REJECTNA));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(folded, &std::free);
    if (length < 0) {
        throw CallError(errors::kBadRequest, "a name must be valid UTF-8");
    }
    // A mark that has no letter to join draws as nothing beside the letter before it, and a blank braille
    // pattern draws as nothing at all.
    std::string key;
    for (utf8proc_ssize_t at = 0; at < length;) {
        utf8proc_int32_t point = 0;
        const utf8proc_ssize_t size = utf8proc_iterate(folded + at, length - at, &point);
        const utf8proc_category_t category = utf8proc_category(point);
        if (category != UTF8PROC_CATEGORY_MN && category != UTF8PROC_CATEGORY_ME && point != 0x2800 &&
            !IsInvisible(static_cast<char32_t>(point))) {
            key.append(reinterpret_cast<const char*>(folded + at), static_cast<std::size_t>(size));
        }
        at += size;
    }
    return key;
}

}  // namespace backend
