#include "ability_page.h"
#include "engine/ui/image.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/relics_helper.h"

namespace game {
namespace {

using enum RelicsGrade;

TEST_F(AbilityPage, ARelicOpensFromItsCardAndLosesItsNewMark) {
    const std::int64_t id = AddRelics({{RelicsType::Gray, RuneType{1}, Elite, 1}}).front();
    OpenRelics();
    ASSERT_TRUE(IsVisible("relic/oNew"));
    Play("tap relic/reward; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_RelicsInfo"));
    EXPECT_FALSE(IsVisible("relic/oNew"));
    EXPECT_FALSE(LocalSaving::GetBrandNew().IsRelicsNew(id));
}

}  // namespace
}  // namespace game
