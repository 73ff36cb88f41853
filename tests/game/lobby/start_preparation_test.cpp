#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/artwork.h"
#include "engine/render/sprite.h"
#include "game/foundation/prelude.h"
#include "game/lobby/startup/start_preparation.h"

namespace game {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Field;

// What one start needed is read back at the next as it was written, whatever the file has come to hold
// meanwhile: a line that names no sprite file, has no number where one belongs or a look beyond the last is
// passed over, and the rest still read.
TEST(StartPreparation, ReadsBackWhatItWroteAndPassesOverWhatMakesNoSense) {
    const Artwork& hero = Sprite::Find("Hero_101").artwork();
    const Artwork& tower = Sprite::Find("Tower_2@3").artwork();
    const std::vector<Rig::Part>& parts = Rig::Find("Hero_3").parts;
    const auto drawn = std::ranges::find_if(parts, [](const Rig::Part& part) { return bool(part.sprite); });
    ASSERT_NE(drawn, parts.end());
    const Artwork& part = drawn->sprite.artwork();
    const std::string written = StartPreparation::Write({"Hero_101", "Tower_2@3", "Hero_101"}, {"Hero_3"},
                                                        {{&hero, 30, SpriteLook::Outline},
                                                         {&tower, 28, SpriteLook::Plain},
                                                         {&hero, 30, SpriteLook::Outline},
                                                         {&part, 27, SpriteLook::Plain}});
    const std::string spoilt = written +
                               "sprite NoSuchSprite\n"
                               "sprite Tower_2@x\n"
                               "figure Tower_2@3\n"
                               "raster Hero_101 thirty 0\n"
                               "raster Hero_101 30 9\n"
                               "raster Hero_101 -1 0\n"
                               "raster Hero_101 30\n"
                               "picture Hero_101\n"
                               "\n";
    for (const std::string& text : {written, spoilt}) {
        const StartPreparation::Needs needs = StartPreparation::Read(text);
        EXPECT_THAT(needs.sprites, ElementsAre("Hero_101", "Tower_2@3"));
        EXPECT_THAT(needs.figures, ElementsAre("Hero_3"));
        using Raster = StartPreparation::Needs::Raster;
        EXPECT_THAT(needs.rasters,
                    ElementsAre(AllOf(Field(&Raster::sprite, "Hero_101"), Field(&Raster::step, 30),
                                      Field(&Raster::look, SpriteLook::Outline)),
                                AllOf(Field(&Raster::sprite, "Tower_2@3"), Field(&Raster::step, 28),
                                      Field(&Raster::look, SpriteLook::Plain))));
    }
}

}  // namespace
}  // namespace game
