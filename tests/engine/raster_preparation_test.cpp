#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
