#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file of texts by key in the profile's "saves" folder, readable by its owner only. A crash leaves the
// old or the new contents, never a mix. A damaged file is set aside and logged, and then reads as absent.
class SaveFile {
public:
    // Any name is safe: all but letters, digits, '-' and '_' is escaped.
    explicit SaveFile(std::string_view name);

    std::optional<std::string> Read(std::string_view key) const;
    // False (and logged) when the value did not reach the disk.
    [[nodiscard]] bool Write(std::string_view key, std::string_view value) const;
    // Makes the value the file's only one. Any thread may call it: it logs nothing, and returns what went
    // wrong, if anything.
    std::optional<std::string> Replace(std::string_view key, std::string_view value) const;
    // For a file that is well-formed, but whose value its reader cannot use.
    void SetAside() const;
    void Delete() const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
