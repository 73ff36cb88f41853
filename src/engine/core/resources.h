#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/strings.h"

namespace engine {

// The files that ship with the game.
class Resources {
public:
    // The folder that holds data/ and assets/: the nearest one above the executable, so that the game starts
    // from any working directory.
    static const std::filesystem::path& Root();
    // Throws when the file cannot be read.
    static std::string ReadText(const std::filesystem::path& path);
};

// All files of one kind below a folder, found by their name alone. Two files of one name are an error.
class ResourceIndex {
public:
    // `folder` is relative to Resources::Root; `extension` includes its dot.
    ResourceIndex(const std::filesystem::path& folder, std::string_view extension);

    // Null when there is no such file.
    const std::filesystem::path* Find(std::string_view name) const;
    // Sorted.
    std::vector<std::string> Names() const;

private:
    StringMap<std::filesystem::path> paths_;
};

}  // namespace engine
