#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Artwork;

// The edges of a nine-slice picture that do not stretch, in the picture's own units.
struct SliceBorder {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// A picture from assets/sprites: a pointer-sized value that stays valid for the whole process and needs
// no window. It is rasterised only when drawn, at the size it has on screen. A default Sprite is "none".
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(const Artwork& artwork) : artwork_(&artwork) {}

    // By file name, without folder or extension. "Tower_7@3" is Tower_7 with the parts of level 3.
    // Throws if there is no such file.
    static Sprite Find(std::string_view name);
    static bool Exists(std::string_view name);
    // Every sprite file, sorted by folder and name.
    static std::vector<std::filesystem::path> Files();
    // The names found so far, in turn: what a later run may load ahead of need.
    static const std::vector<std::string>& Found();

    explicit operator bool() const { return artwork_ != nullptr; }
    bool operator==(const Sprite&) const = default;

    // Empty for none.
    const std::string& name() const;
    // Of the SVG's view box; zero for none.
    Vec2 size() const;
    // From the SVG's data-slice="left top right bottom" (or one number for all four).
    SliceBorder border() const;
    // Throws for none.
    const Artwork& artwork() const;

private:
    const Artwork* artwork_ = nullptr;
};

}  // namespace engine
