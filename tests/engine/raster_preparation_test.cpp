#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/core.h>

#include "engine/render/artwork.h"
#include "engine/render/atlas.h"
#include "engine/render/rasters.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

// The pixels that a fresh atlas gets for the sprite at this scale and look.
Bitmap Drawn(const Artwork& artwork, float scale, SpriteLook look) {
    Atlas atlas;
    SpriteRegion(atlas, artwork, scale, look);
    std::vector<Atlas::Upload> uploads = atlas.TakeUploads();
    EXPECT_EQ(uploads.size(), 1u);
    return std::move(uploads.at(0).bitmap);
}

void ExpectSame(const Bitmap& made, const Bitmap& taken, std::string_view what) {
    EXPECT_EQ(made.width, taken.width) << what;
    EXPECT_EQ(made.height, taken.height) << what;
    EXPECT_TRUE(made.pixels == taken.pixels) << what;
}

// A raster made ahead is taken in place of the one that would be made, and only by a request of its own
// sprite, size and look: a wrong one would show at another size or look.
TEST(SpriteRasters, ARasterMadeAheadIsDrawnOnlyWhereItWouldHaveBeenMade) {
    const Artwork& hero = Sprite::Find("Hero_101").artwork();
    const Artwork& tower = Sprite::Find("Tower_2").artwork();
    constexpr float kScale = 1.5f;
    NoteSpriteRasters();
    const Bitmap outlined = Drawn(hero, kScale, SpriteLook::Outline);
    const Bitmap plain = Drawn(hero, kScale, SpriteLook::Plain);
    const Bitmap towerPlain = Drawn(tower, kScale, SpriteLook::Plain);
    const std::vector<SpriteRaster> noted = TakeNotedSpriteRasters();
    ASSERT_EQ(noted.size(), 3u);
    EXPECT_EQ(noted[0].artwork, &hero);
    EXPECT_EQ(noted[0].look, SpriteLook::Outline);
    EXPECT_EQ(noted[1].step, noted[0].step);
    // Noting has stopped.
    Drawn(hero, kScale * 2, SpriteLook::Plain);
    EXPECT_TRUE(TakeNotedSpriteRasters().empty());

    // Beside each raster made ahead lies one that no request below asks for.
    PrepareSpriteRaster(noted[0]);
    PrepareSpriteRaster({&hero, static_cast<std::int16_t>(noted[1].step + 1), SpriteLook::Plain});
    PrepareSpriteRaster({&tower, noted[2].step, SpriteLook::Grey});
    // Beyond any size that is ever drawn: not made at all.
    PrepareSpriteRaster({&tower, 200, SpriteLook::Plain});
    ExpectSame(outlined, Drawn(hero, kScale, SpriteLook::Outline), "taken");
    ExpectSame(plain, Drawn(hero, kScale, SpriteLook::Plain), "another size");
    ExpectSame(towerPlain, Drawn(tower, kScale, SpriteLook::Plain), "another look");
    // Each is taken once; a second atlas makes its own.
    ExpectSame(outlined, Drawn(hero, kScale, SpriteLook::Outline), "made again");
    ForgetPreparedSpriteRasters();
}

// A grey, flashed or outlined sprite drawn where its plain raster is packed already is made from that
// raster's pixels: it must be the very picture that rasterising afresh makes, cropped parts and faint
// shadows included, and its bounds too, or a monster hit for the first time would flash out of place.
TEST(SpriteRasters, ALookMadeFromThePackedPlainRasterIsTheOneRasterisingMakes) {
    const Rig& rig = Rig::Find("Mon_Goblin");
    const auto part = std::ranges::find_if(
        rig.parts, [](const Rig::Part& each) { return each.sprite && each.sprite.artwork().isPart; });
    ASSERT_NE(part, rig.parts.end());
    const std::array<const Artwork*, 3> artworks{
        &Sprite::Find("Hero_101").artwork(), &Sprite::Find("Mon_Slime").artwork(), &part->sprite.artwork()};
    for (const Artwork* artwork : artworks) {
        for (const float scale : {0.4f, 1.5f}) {
            for (const SpriteLook look : {SpriteLook::Grey, SpriteLook::Silhouette, SpriteLook::Outline}) {
                const std::string what =
                    fmt::format("{} at {} in look {}", artwork->name, scale, static_cast<int>(look));
                Atlas fresh;
                const AtlasRegion made = SpriteRegion(fresh, *artwork, scale, look);
                std::vector<Atlas::Upload> madeUploads = fresh.TakeUploads();
                ASSERT_EQ(madeUploads.size(), 1u) << what;

                Atlas atlas;
                SpriteRegion(atlas, *artwork, scale, SpriteLook::Plain);
                atlas.TakeUploads();
                const AtlasRegion dressed = SpriteRegion(atlas, *artwork, scale, look);
                std::vector<Atlas::Upload> dressedUploads = atlas.TakeUploads();
                ASSERT_EQ(dressedUploads.size(), 1u) << what;
                ExpectSame(madeUploads[0].bitmap, dressedUploads[0].bitmap, what);
                EXPECT_EQ(made.bounds, dressed.bounds) << what;
                EXPECT_EQ(made.shown, dressed.shown) << what;
                EXPECT_EQ(made.core, dressed.core) << what;
            }
        }
    }
}

// What the atlas answers is the picture it was given, without the border it packs round it, and nothing for
// what it has not packed.
TEST(SpriteRasters, ThePackedPictureIsTheOneGiven) {
    Atlas atlas;
    AtlasPicture picture{Bitmap(3, 2), {{-1, -2}, {3, 4}}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            picture.bitmap.At(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 200};
        }
    }
    const Atlas::Key key{Atlas::Kind::Sprite, 4242, 3, 0};
    atlas.Get(key, [&] { return picture; });
    const std::optional<AtlasPicture> packed = atlas.PackedPicture(key);
    ASSERT_TRUE(packed.has_value());
    ExpectSame(picture.bitmap, packed->bitmap, "packed");
    EXPECT_EQ(packed->bounds, picture.bounds);
    EXPECT_FALSE(atlas.PackedPicture({Atlas::Kind::Sprite, 4242, 4, 0}).has_value());
}

TEST(Sprite, KeepsTheNamesFoundInTurnOnceEach) {
    Sprite::Find("Mon_Slime");
    Sprite::Find("Tower_2@3");
    Sprite::Find("Mon_Slime");
    Rig::Find("Mon_Goblin");
    Rig::Find("Mon_Goblin");
    const std::vector<std::string>& sprites = Sprite::Found();
    const auto slime = std::ranges::find(sprites, "Mon_Slime");
    const auto tower = std::ranges::find(sprites, "Tower_2@3");
    EXPECT_LT(slime, tower);
    EXPECT_NE(tower, sprites.end());
    EXPECT_EQ(std::ranges::count(sprites, "Mon_Slime"), 1);
    EXPECT_EQ(std::ranges::count(Rig::Found(), "Mon_Goblin"), 1);
}

}  // namespace
}  // namespace engine
