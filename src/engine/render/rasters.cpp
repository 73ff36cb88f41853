/*
 * Turns SVG artwork, discs and a single white pixel into atlas pictures at a limited set of sizes.
 * A sprite request is rounded to a size step, which with the artwork and look forms the atlas key.
 * When the atlas needs the picture, it comes from those prepared ahead, from the packed plain
 * look, or from rasterising anew, and all three must give the same pixels. The prepared pictures
 * and the notes of what was packed are shared by the whole program and have no lock here, so calls
 * that touch them must not overlap.
 */
#include "engine/render/rasters.h"

#include <SDL_image.h>

#include <cstring>
#include <unordered_map>

#include "engine/core/c_pointer.h"
#include "engine/core/log.h"
#include "engine/render/artwork.h"

namespace engine {
namespace {

// Rasters come in four sizes to the octave, so a picture is never shown below 84% of its raster.
constexpr float kStepsPerOctave = 4;
constexpr float kSmallestRaster = 8;
constexpr float kLargestRaster = 3072;
constexpr float kLargestDisc = 128;
// As a share of the picture's longer side.
constexpr float kOutlineWidth = 0.03f;

std::int16_t StepFor(float pixels) {
    constexpr float kTolerance = 0.05f;
    return static_cast<std::int16_t>(std::ceil(std::log2(pixels) * kStepsPerOctave - kTolerance));
}

float PixelsOf(std::int16_t step) {
    return std::exp2(static_cast<float>(step) / kStepsPerOctave);
}

Vec2 SizeOf(const Bitmap& bitmap) {
    return {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
}

// Sprite rasters made ahead, by their artwork, step and look.
std::unordered_map<std::uint64_t, AtlasPicture> prepared;
bool noting = false;
std::vector<SpriteRaster> noted;

std::uint64_t PreparedKey(std::uint32_t artwork, std::int16_t step, SpriteLook look) {
    // The step goes through 16 unsigned bits first, or a negative one would spread its sign over
    // the artwork's bits. Artwork 3, step 27 and Outline give 0x3001B0003.
    return std::uint64_t{artwork} << 32 | std::uint64_t{static_cast<std::uint16_t>(step)} << 16 |
           static_cast<std::uint16_t>(look);
}

AtlasPicture Rasterise(const Artwork& artwork, float longerSide) {
    const Vec2 size = artwork.size * (longerSide / std::max(artwork.size.x, artwork.size.y));
    const int width = std::max(1, RoundToInt(size.x));
    const CPointer<SDL_RWops, SDL_RWclose> source(
        SDL_RWFromConstMem(artwork.svg.data(), static_cast<int>(artwork.svg.size())));
    // Height 0 lets SDL_image work it out from the picture's proportions. The stream reads the
    // artwork's own bytes, which must stay in place until this returns.
    const CPointer<SDL_Surface, SDL_FreeSurface> surface(IMG_LoadSizedSVG_RW(source.get(), width, 0));
    if (!surface) {
        Log::Error("cannot rasterise the sprite {}: {}", artwork.name, IMG_GetError());
        // An empty picture stands for failure, so the later stages have to cope with a bitmap
        // without pixels.
        return {};
    }
    // The rasteriser rounds its surface up; a last row or column that is mostly empty would show as a seam.
    const int height = std::max(1, RoundToInt(artwork.size.y * static_cast<float>(width) / artwork.size.x));
    Bitmap bitmap(std::min(width, surface->w), std::min(height, surface->h));
    for (int y = 0; y < bitmap.height; ++y) {
        // Row by row, as the surface's pitch may be longer than the pixels of a row.
        std::memcpy(
            &bitmap.At(0, y),
            static_cast<const char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
            static_cast<std::size_t>(bitmap.width) * sizeof(Bitmap::Pixel));
    }
    return {std::move(bitmap)};
}

// Keeps the given pixels, which may reach beyond the picture.
AtlasPicture Reframe(const AtlasPicture& picture, const SDL_Rect& frame) {
    const Bitmap& source = picture.bitmap;
    Bitmap bitmap(frame.w, frame.h);
    // Visits just the overlap of frame and source, so a frame may start at negative pixels or end
    // past the picture.
    for (int y = std::max(frame.y, 0); y < std::min(frame.y + frame.h, source.height); ++y) {
        for (int x = std::max(frame.x, 0); x < std::min(frame.x + frame.w, source.width); ++x) {
            bitmap.At(x - frame.x, y - frame.y) = source.At(x, y);
        }
    }
    const Vec2 pixel{picture.bounds.Size().x / SizeOf(source).x, picture.bounds.Size().y / SizeOf(source).y};
    // Rows count from the top but bounds rise from the bottom, so the frame's lower edge is
    // measured from the last row. For a 10 by 10 source with bounds 0 to 1, the frame {2, 3, 4, 5}
    // has its corner at (2, 2) and bounds from (0.2, 0.2) to (0.6, 0.7). The source must have
    // pixels, as its size divides above.
    const Vec2 corner{static_cast<float>(frame.x), static_cast<float>(source.height - frame.y - frame.h)};
    const Vec2 min = picture.bounds.min + Scaled(corner, pixel);
    const Vec2 max = min + Scaled(SizeOf(bitmap), pixel);
    return {std::move(bitmap), {min, max}};
}

// Cuts away the clear border and lets Reframe shrink the bounds to match, so the part still lands
// at its place in the view box. With no visible pixel, `right` stays -1 and the result is empty.
// Visible columns 5 to 9 keep columns 4 to 10.
AtlasPicture Crop(const AtlasPicture& picture) {
    const Bitmap& bitmap = picture.bitmap;
    int left = bitmap.width;
    int top = bitmap.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.At(x, y)[3] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    // One transparent pixel stays all round, for smooth edges.
    return right < 0 ? AtlasPicture{}
                     : Reframe(picture, {left - 1, top - 1, right - left + 3, bottom - top + 3});
}

void MakeGrey(Bitmap& bitmap) {
    for (Bitmap::Pixel& pixel : bitmap.pixels) {
        // The weights add up to 256, so white stays 255 after the shift.
        const auto grey = static_cast<std::uint8_t>((pixel[0] * 77 + pixel[1] * 150 + pixel[2] * 29) >> 8);
        pixel = {grey, grey, grey, pixel[3]};
    }
}

// Faint pixels, such as a ground shadow, are no part of the silhouette.
void MakeSilhouette(Bitmap& bitmap) {
    constexpr int kFaint = 80;
    for (Bitmap::Pixel& pixel : bitmap.pixels) {
        // Stretches what is left back to the full range: alpha 80 and below become 0, 168 becomes
        // 128 and 255 stays 255.
        const int alpha = std::max(pixel[3] - kFaint, 0) * 255 / (255 - kFaint);
        pixel = {255, 255, 255, static_cast<std::uint8_t>(alpha)};
    }
}

// Stamps the picture round a circle.
AtlasPicture Widen(const AtlasPicture& picture, float radius) {
    constexpr int kStamps = 16;
    const Bitmap& source = picture.bitmap;
    // One pixel more than the furthest shift, so no stamp writes outside the result. Radius 3.2
    // gives a margin of 4 and shifts from -3 to 3.
    const int margin = RoundToInt(radius) + 1;
    AtlasPicture result =
        Reframe(picture, {-margin, -margin, source.width + 2 * margin, source.height + 2 * margin});
    for (int stamp = 0; stamp < kStamps; ++stamp) {
        const Vec2 shift = Vec2::FromAngle(360.0f * static_cast<float>(stamp) / kStamps) * radius;
        const int left = margin + RoundToInt(shift.x);
        const int top = margin + RoundToInt(shift.y);
        for (int y = 0; y < source.height; ++y) {
            for (int x = 0; x < source.width; ++x) {
                std::uint8_t& alpha = result.bitmap.At(left + x, top + y)[3];
                // The stamps overlap, so the strongest alpha wins; adding them up would thicken
                // soft edges.
                alpha = std::max(alpha, source.At(x, y)[3]);
            }
        }
    }
    return result;
}

// A look of a sprite, from its plain raster of that size.
AtlasPicture Dress(AtlasPicture picture, float longerSide, SpriteLook look) {
    if (look == SpriteLook::Grey) {
        MakeGrey(picture.bitmap);
    } else if (look != SpriteLook::Plain) {
        MakeSilhouette(picture.bitmap);
    }
    // An empty picture is left alone, since Reframe would divide by its size. The rim follows the
    // side of the uncropped raster, so a small part gets one as wide as a whole sprite of that
    // step; below about 33 pixels it is held at 1.
    if (look == SpriteLook::Outline && !picture.bitmap.pixels.empty()) {
        picture = Widen(picture, std::max(longerSide * kOutlineWidth, 1.0f));
    }
    return picture;
}

AtlasPicture MakeSprite(const Artwork& artwork, float longerSide, SpriteLook look) {
    AtlasPicture picture = Rasterise(artwork, longerSide);
    // Cropped before it is dressed, as the packed plain picture is too: a look made from that one
    // then has the same frame as one made here.
    if (artwork.isPart) {
        picture = Crop(picture);
    }
    return Dress(std::move(picture), longerSide, look);
}

AtlasPicture MakeDisc(int radius) {
    // Leaves a clear pixel all round. The radius must be at least 1, as it divides below.
    Bitmap bitmap(2 * radius + 2, 2 * radius + 2);
    const Vec2 centre = SizeOf(bitmap) / 2;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const float distance =
                Distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, centre);
            // Smooths the edge over one pixel: for radius 10, a pixel centre 9.5 away is fully
            // covered, one at 10 is half covered and one at 10.5 is clear.
            const float cover = Clamp01(static_cast<float>(radius) - distance + 0.5f);
            bitmap.At(x, y)[3] = static_cast<std::uint8_t>(RoundToInt(cover * 255));
        }
    }
    // The bounds take in the clear border: radius 10 gives a reach of 1.1, so 1 falls on the
    // disc's edge.
    const Vec2 reach = centre / static_cast<float>(radius);
    return {std::move(bitmap), {-reach, reach}};
}

// The largest raster that SpriteRegion makes of the artwork.
float LargestRaster(const Artwork& artwork) {
    // Never below the smallest raster, so the clamp in KeepSpriteRegion has its limits in order.
    // Zero or less means that the artwork sets no limit of its own.
    return artwork.largestRaster > 0 ? std::clamp(artwork.largestRaster, kSmallestRaster, kLargestRaster)
                                     : kLargestRaster;
}

}  // namespace

const AtlasRegion& SpriteRegion(Atlas& atlas, const Artwork& artwork, float scale, SpriteLook look) {
    return KeepSpriteRegion(atlas, artwork, scale, look).region();
}

Atlas::Kept KeepSpriteRegion(Atlas& atlas, const Artwork& artwork, float scale, SpriteLook look) {
    const float pixels = std::max(artwork.size.x, artwork.size.y) * scale;
    const std::int16_t step = StepFor(std::clamp(pixels, kSmallestRaster, LargestRaster(artwork)));
    return atlas.Keep({Atlas::Kind::Sprite, artwork.id, step, static_cast<std::uint16_t>(look)}, [&] {
        // Noted before the branches, so that pictures taken ready-made are listed too.
        if (noting) {
            noted.push_back({&artwork, step, look});
        }
        if (const auto ready = prepared.find(PreparedKey(artwork.id, step, look)); ready != prepared.end()) {
            // Moved out before the entry is erased, which would destroy it. A prepared picture
            // serves once.
            AtlasPicture picture = std::move(ready->second);
            prepared.erase(ready);
            return picture;
        }
        // The other looks of a sprite already packed plain at this size, such as the flash of a monster hit
        // for the first time, come from its pixels: they are the very ones that rasterising again would give,
        // at a small share of the cost.
        if (look != SpriteLook::Plain) {
            if (std::optional<AtlasPicture> plain = atlas.PackedPicture(
                    {Atlas::Kind::Sprite, artwork.id, step, static_cast<std::uint16_t>(SpriteLook::Plain)})) {
                return Dress(std::move(*plain), PixelsOf(step), look);
            }
        }
        return MakeSprite(artwork, PixelsOf(step), look);
    });
}

void PrepareSpriteRaster(const SpriteRaster& raster) {
    // The look is a plain number underneath and may hold a value outside the enum.
    const bool known = raster.look >= SpriteLook::Plain && raster.look <= SpriteLook::Outline;
    if (!raster.artwork || !known || raster.step < StepFor(kSmallestRaster) ||
        raster.step > StepFor(LargestRaster(*raster.artwork))) {
        return;
    }
    const std::uint64_t key = PreparedKey(raster.artwork->id, raster.step, raster.look);
    // Looked up first, so that a raster asked for twice is made once.
    if (!prepared.contains(key)) {
        prepared.emplace(key, MakeSprite(*raster.artwork, PixelsOf(raster.step), raster.look));
    }
}

void ForgetPreparedSpriteRasters() {
    prepared.clear();
}

void NoteSpriteRasters() {
    noting = true;
}

std::vector<SpriteRaster> TakeNotedSpriteRasters() {
    noting = false;
    // Leaves the list empty for the next round of noting, which does not clear it itself.
    return std::exchange(noted, {});
}

const AtlasRegion& DiscRegion(Atlas& atlas, float radius) {
    // Radius 20 goes up to step 18, about 22.6, and is drawn at 23 pixels. Radii above 128 share
    // the largest disc, whose bounds in radii let it be stretched.
    const int pixels = RoundToInt(PixelsOf(StepFor(std::clamp(radius, 1.0f, kLargestDisc))));
    return atlas.Get({.size = static_cast<std::int16_t>(pixels)}, [pixels] { return MakeDisc(pixels); });
}

const AtlasRegion& WhiteRegion(Atlas& atlas) {
    return atlas.Get({}, [] {
        AtlasPicture picture{Bitmap(1, 1)};
        // Sets alpha alone, as MakeDisc does: both rely on a new Bitmap's colour being white.
        picture.bitmap.At(0, 0)[3] = 255;
        return picture;
    });
}

}  // namespace engine
