#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol.h"

namespace backend {

// Ends a call with an error, and undoes whatever it wrote.
class CallError : public std::runtime_error {
public:
    CallError(Error error, const std::string& message) : std::runtime_error(message), error_(error) {}
    Error error() const { return error_; }

private:
    Error error_;
};

// The arguments of a call. Nothing in them is trusted: every accessor checks type and size, and throws a
// CallError that names the argument.
class Arguments {
public:
    static Arguments Parse(std::string_view body);

    bool Has(const char* name) const;
    bool Flag(const char* name) const;
    std::int64_t Integer(const char* name, std::int64_t least, std::int64_t most) const;
    std::string Text(const char* name, std::size_t maxBytes) const;

    // An id, a code or a token: short and not empty.
    std::string Id(const char* name) const;
    std::vector<std::string> Ids(const char* name, std::size_t maxCount) const;

    // A name that players see: printable, not too long, and with no blank at either end.
    std::string Name(const char* name) const;
    // A text that players see (PlayerText), of at most so many bytes.
    std::string Shown(const char* name, std::size_t maxBytes) const;

    std::vector<Arguments> Objects(const char* name, std::size_t maxCount) const;

private:
    explicit Arguments(std::shared_ptr<const nlohmann::json> object) : object_(std::move(object)) {}

    const nlohmann::json& Find(const char* name) const;
    const nlohmann::json& FindList(const char* name, std::size_t maxCount) const;

    std::shared_ptr<const nlohmann::json> object_;
};

// Text that one player writes for others to read: a chat line, a mail's title, a name. Line breaks and tabs
// become a blank, so that a line is one row wherever it is shown; any other control character, and the
// characters that turn text round or embed it the other way, are refused with a CallError naming `name`.
std::string PlayerText(std::string_view text, const char* name);

// Refuses a JSON text that nests arrays and objects more than `maxDepth` deep; a plain value has depth 0.
// Looks only at the brackets outside strings, so it costs the same at any depth.
void RequireDepth(std::string_view json, int maxDepth, const char* name);

// The number of characters in a UTF-8 text.
int CountCharacters(std::string_view text);

// The form in which names are compared, so that no name can pass for another: what the name draws like. Its
// compatibility form (NFKC) with the case folded and the characters that show nothing left out, every run of
// blanks one blank, and then each character replaced by the one that it is drawn like (the confusable
// skeleton): "Oak", "OAK", "ＯＡＫ", "0ak" and "Оak" with a Cyrillic O share one key, while the marks that
// make Thai and Devanagari words stay. Any text has a key; only Arguments::Name decides what a name may hold.
std::string NameKey(std::string_view name);

// The key of the names stored before NameKey compared what they draw like: composed (NFC), with the case
// folded, and without default-ignorable characters, non-spacing marks and the blank braille pattern.
std::string EarlierNameKey(std::string_view name);

}  // namespace backend
