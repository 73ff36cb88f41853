#include "engine/ui/label.h"
#include "game/foundation/chart.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/player/user_option.h"
#include "support/game_test.h"

namespace game {
namespace {

using CardNames = GameTest;

// A hand card's name has one line and shrinks only so far. Up to four cards get the widest face, so every
// name of a tower or of any other card must fit there in each language; longer hands may shrink it further.
TEST_F(CardNames, FitTheWidestCardInEveryLanguage) {
    Play("open HandCard");
    auto& name = *driver().Find("tName")->Get<engine::Label>();
    std::vector<std::string> keys;
    for (const Chart chart : {Chart::Chart_Tower, Chart::Chart_InShop}) {
        for (const ChartRow& row : ChartManager::GetChart(chart)) {
            if (!row.Text("Name").empty()) {
                keys.push_back(row.Text("Name"));
            }
        }
    }
    ASSERT_GT(keys.size(), 60);
    for (const SystemLanguage language : UserOption::Translated_Language()) {
        for (const std::string& key : keys) {
            name.SetText(Lan::Get(key, language));
            EXPECT_FALSE(name.Overflows()) << key << " in " << EnumName(language) << ": " << name.text();
        }
    }
}

}  // namespace
}  // namespace game
