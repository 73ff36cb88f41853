#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/rasters.h"

namespace game {

// A returning player's start goes from the team logo to the title and on to the lobby. While the logo plays,
// its frames have time to spare: in them, a few milliseconds a frame, this does what the title and the lobby
// would otherwise do in their first frames, which the player waits for. It reads the language table and the
// title's template, and makes the sprite rasters that the title and the lobby first drew at the last start,
// noted then in the profile's saves. What a screen shows stays the same; only when its pictures are made
// changes.
class StartPreparation {
public:
    // At the logo's first frame. Only a game with a window prepares: elsewhere frames do not wait for the
    // clock, so no frame has time to spare.
    static void Begin();
    // As the logo ends: notes from here what the title and the lobby draw, until the lobby's first frame has
    // been drawn, and keeps it for the next start.
    static void NoteFromHere();

    // What the title and the lobby needed, in the saves' form: a line for each sprite and figure loaded, in
    // turn, then one for each raster with its step and look, each once. Rasters of pictures that cannot be
    // found by name (the parts of a figure) are left out, as they come with their figure.
    struct Needs {
        struct Raster {
            std::string sprite;
            std::int16_t step = 0;
            engine::SpriteLook look = engine::SpriteLook::Plain;
        };
        std::vector<std::string> sprites;
        std::vector<std::string> figures;
        std::vector<Raster> rasters;
    };
    static std::string Write(const std::vector<std::string>& sprites, const std::vector<std::string>& figures,
                             const std::vector<engine::SpriteRaster>& rasters);
    // Skips lines that name no sprite file or hold no numbers where numbers belong, and reads no more than a
    // start could need.
    static Needs Read(std::string_view text);
};

}  // namespace game
