/*
 * Stores texts by key in one file per save name. Nothing is cached: an object holds only its path,
 * and each read or write goes to the disk through value_file.
 */
#include "engine/platform/save_file.h"

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/value_file.h"

namespace engine {
namespace {

std::string Escape(std::string_view name) {
    std::string escaped;
    for (const char letter : name) {
        const bool safe = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ||
                          (letter >= '0' && letter <= '9') || letter == '-' || letter == '_';
        // '%' is escaped as well, so two different names never give the same result: "a/b" becomes
        // "a%2Fb", and "a%2Fb" becomes "a%252Fb". The cast keeps bytes above 127 from being
        // formatted as negative numbers.
        escaped += safe ? std::string(1, letter) : fmt::format("%{:02X}", static_cast<unsigned char>(letter));
    }
    return escaped;
}

}  // namespace

// The path is settled here; a later change of the profile folder does not move it.
SaveFile::SaveFile(std::string_view name) : path_(Profile::folder() / "saves" / (Escape(name) + ".json")) {}

std::optional<std::string> SaveFile::Read(std::string_view key) const {
    value_file::Values values = value_file::Read(path_);
    const auto found = values.find(key);
    std::string* text = found == values.end() ? nullptr : std::get_if<std::string>(&found->second);
    return text ? std::optional(std::move(*text)) : std::nullopt;
}

bool SaveFile::Write(std::string_view key, std::string_view value) const {
    // The file is rewritten whole, so the other keys must be read first to survive.
    value_file::Values values = value_file::Read(path_);
    values[std::string(key)] = std::string(value);
    return value_file::Write(path_, values);
}

std::optional<std::string> SaveFile::Replace(std::string_view key, std::string_view value) const {
    return value_file::TryWrite(path_, {{std::string(key), std::string(value)}});
}

void SaveFile::SetAside() const {
    value_file::SetAside(path_);
}

void SaveFile::Delete() const {
    // A file that does not exist is no error, but other failures throw.
    std::filesystem::remove(path_);
}

}  // namespace engine
