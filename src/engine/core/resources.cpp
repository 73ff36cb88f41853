/*
 * Finds the game's folder once, reads files whole and indexes them by their bare name. An index
 * scans the disk only in its constructor, below the folder that Resources::Root gives. Lookups
 * then use the map alone, so a file added later stays unknown to it.
 */
#include "engine/core/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

const fs::path& Resources::Root() {
    static const fs::path root = [] {
        const fs::path executable = fs::read_symlink("/proc/self/exe");
        for (fs::path folder = executable.parent_path();; folder = folder.parent_path()) {
            if (fs::is_directory(folder / "data") && fs::is_directory(folder / "assets")) {
                return folder;
            }
            // The filesystem root is its own parent, so without this check the climb would never
            // end; it comes after the folder test so that the root is tried too.
            if (!folder.has_relative_path()) {
                Fail("found no data and assets folders above {}", executable.string());
            }
        }
    }();
    return root;
}

std::string Resources::ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Fail("cannot read {}", path.string());
    }
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

ResourceIndex::ResourceIndex(const fs::path& folder, std::string_view extension) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Resources::Root() / folder)) {
        const fs::path& path = entry.path();
        if (path.extension() != extension) {
            continue;
        }
        // The first path met keeps the name; a later duplicate is logged and left out.
        const auto [existing, added] = paths_.emplace(path.stem().string(), path);
        if (!added) {
            Log::Error("{} and {} have the same name", existing->second.string(), path.string());
        }
    }
}

// The pointer goes into the map, so it must not outlive the index.
const fs::path* ResourceIndex::Find(std::string_view name) const {
    const auto found = paths_.find(name);
    return found == paths_.end() ? nullptr : &found->second;
}

std::vector<std::string> ResourceIndex::Names() const {
    std::vector<std::string> names;
    names.reserve(paths_.size());
    for (const auto& entry : paths_) {
        names.push_back(entry.first);
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace engine
