#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// The JSON files behind preferences and save files. Only their owner can read them.
namespace value_file {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// Empty when the file is absent, or damaged: then it is set aside.
Values Read(const std::filesystem::path& path);
// By temporary file, sync and rename. Logs a failure and returns false.
bool Write(const std::filesystem::path& path, const Values& values);
// The same, for any thread: it logs nothing, and returns what went wrong, if anything.
std::optional<std::string> TryWrite(const std::filesystem::path& path, const Values& values);
// Renames the file to "<name>.damaged-N", for a person to look at, and logs it.
void SetAside(const std::filesystem::path& path);

}  // namespace value_file
}  // namespace engine
