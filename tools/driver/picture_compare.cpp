/*
 * Measures how far two pictures lie apart and reports on whole folders of them. ComparePictures
 * walks a folder, loads each PNG and its namesake from the other folder into bitmaps of one pixel
 * format, and hands both to Compare, which counts differing pixels and paints a picture of them.
 * Pictures that differ are saved below the folder and gathered as lines, which are then sorted,
 * printed and summed up. The result depends on visible differences and on missing or resized
 * pictures, not on small roundings.
 */
#include "driver/picture_compare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>

#include "engine/core/c_pointer.h"
#include "engine/core/log.h"

namespace driver {
namespace {

namespace fs = std::filesystem;

// Decodes the file and then converts it, so that the bitmap holds red, green, blue and alpha bytes
// in this order whatever format the file had. A file that is absent and one that cannot be decoded
// both give nullopt.
std::optional<engine::Bitmap> Load(const fs::path& path) {
    const engine::CPointer<SDL_Surface, SDL_FreeSurface> loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        return std::nullopt;
    }
    const engine::CPointer<SDL_Surface, SDL_FreeSurface> surface(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface) {
        return std::nullopt;
    }
    engine::Bitmap bitmap(surface->w, surface->h);
    // Rows are copied one at a time because SDL may pad them: pitch is the distance in bytes
    // between two rows and can be larger than width times the size of a pixel.
    for (int y = 0; y < bitmap.height; ++y) {
        std::memcpy(
            &bitmap.At(0, y),
            static_cast<const char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
            static_cast<std::size_t>(bitmap.width) * sizeof(engine::Bitmap::Pixel));
    }
    return bitmap;
}

void Save(const engine::Bitmap& bitmap, const fs::path& path) {
    // The surface borrows the bitmap's pixels instead of copying them, so the bitmap must outlive
    // it, and freeing the surface leaves them alone. SDL takes a pointer to mutable pixels, hence
    // the const_cast; saving only reads them.
    const engine::CPointer<SDL_Surface, SDL_FreeSurface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<engine::Bitmap::Pixel*>(bitmap.pixels.data()), bitmap.width, bitmap.height, 32,
        bitmap.width * static_cast<int>(sizeof(engine::Bitmap::Pixel)), SDL_PIXELFORMAT_RGBA32));
    // The name may lie in a subfolder, which IMG_SavePNG would not create.
    fs::create_directories(path.parent_path());
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        engine::Fail("cannot write {}: {}", path.string(), SDL_GetError());
    }
}

}  // namespace

// When the sizes differ, only sizeDiffers is set: the counts stay 0 and shown is left untouched,
// so a caller must look at sizeDiffers before using either.
PictureDifference Compare(const engine::Bitmap& before, const engine::Bitmap& after, engine::Bitmap* shown) {
    PictureDifference difference;
    if (before.width != after.width || before.height != after.height) {
        difference.sizeDiffers = true;
        return difference;
    }
    if (shown) {
        *shown = engine::Bitmap(after.width, after.height);
    }
    for (std::size_t at = 0; at < after.pixels.size(); ++at) {
        const engine::Bitmap::Pixel& old = before.pixels[at];
        const engine::Bitmap::Pixel& now = after.pixels[at];
        int most = 0;
        // Alpha is left out. A pixel going from 100,100,100 to 102,100,97 differs by 2, 0 and 3,
        // so most is 3: it counts in both pixels and visible, and is shown yellow. With 98 in
        // place of 97, most is 2 and it counts in pixels only, shown red. The three values of
        // largest may come from three different pixels.
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const int by = std::abs(static_cast<int>(old[channel]) - static_cast<int>(now[channel]));
            difference.largest.at(channel) = std::max(difference.largest.at(channel), by);
            most = std::max(most, by);
        }
        difference.pixels += most > 0 ? 1 : 0;
        difference.visible += most > kUnseenLevels ? 1 : 0;
        if (shown) {
            shown->pixels[at] = most == 0 ? engine::Bitmap::Pixel{static_cast<std::uint8_t>(now[0] / 3),
                                                                  static_cast<std::uint8_t>(now[1] / 3),
                                                                  static_cast<std::uint8_t>(now[2] / 3), 255}
                                : most <= kUnseenLevels ? engine::Bitmap::Pixel{255, 0, 0, 255}
                                                        : engine::Bitmap::Pixel{255, 255, 0, 255};
        }
    }
    return difference;
}

bool ComparePictures(const fs::path& folder, const fs::path& before) {
    struct Line {
        std::string name;
        PictureDifference difference;
        bool missing = false;
    };
    std::vector<Line> lines;
    int compared = 0;
    const fs::path differences = folder / "differences";
    // What an earlier run left here goes before the walk, which takes in subfolders and would
    // treat those pictures as the gallery's own.
    fs::remove_all(differences);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        // The path relative to folder is the picture's identity: it finds the namesake under
        // before, places the picture of the difference and names the line in the report.
        const fs::path name = fs::relative(entry.path(), folder);
        const std::optional<engine::Bitmap> after = Load(entry.path());
        const std::optional<engine::Bitmap> old = Load(before / name);
        if (!after || !old) {
            lines.push_back({name.string(), {}, true});
            continue;
        }
        // A resized picture counts as compared, a missing or unreadable one does not.
        ++compared;
        engine::Bitmap shown;
        const PictureDifference difference = Compare(*old, *after, &shown);
        if (difference.pixels > 0 || difference.sizeDiffers) {
            if (!difference.sizeDiffers) {
                Save(shown, differences / name);
            }
            lines.push_back({name.string(), difference});
        }
    }
    // Missing and resized pictures come first, then those with more visible pixels, a larger
    // difference in one channel and more differing pixels. A picture with 5 visible pixels thus
    // precedes one with 9000 unseen ones. Equal ranks go by name, which keeps the report's order
    // independent of the order of the walk.
    std::ranges::sort(lines, [](const Line& a, const Line& b) {
        const auto rank = [](const Line& line) {
            const PictureDifference& d = line.difference;
            return std::tuple{line.missing || d.sizeDiffers, d.visible, std::ranges::max(d.largest),
                              d.pixels};
        };
        return rank(a) > rank(b) || (rank(a) == rank(b) && a.name < b.name);
    });
    // Here visible counts pictures, while PictureDifference's visible counts pixels. Missing and
    // resized pictures enter neither this count nor differing; they are counted in failed.
    int visible = 0;
    int differing = 0;
    std::array<int, 3> largest{};
    for (const Line& line : lines) {
        const PictureDifference& d = line.difference;
        if (line.missing || d.sizeDiffers) {
            std::cout << fmt::format("{} {}\n", line.name,
                                     line.missing ? "missing on either side" : "resized");
            continue;
        }
        ++differing;
        visible += d.visible > 0 ? 1 : 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            largest.at(channel) = std::max(largest.at(channel), d.largest.at(channel));
        }
        std::cout << fmt::format("{} pixels {} largest {} {} {} visible {}\n", line.name, d.pixels,
                                 d.largest[0], d.largest[1], d.largest[2], d.visible);
    }
    const auto failed = std::ranges::count_if(
        lines, [](const Line& line) { return line.missing || line.difference.sizeDiffers; });
    std::cout << fmt::format(
        "compared {} pictures: {} differ, largest {} {} {}, {} with pixels beyond {} levels, {} missing or "
        "resized\n",
        compared, differing, largest[0], largest[1], largest[2], visible, kUnseenLevels, failed);
    return visible == 0 && failed == 0;
}

}  // namespace driver
