#include <set>

#include "driver/targets.h"
#include "engine/scene/world.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"
#include "game/player/user_option.h"
#include "support/game_test.h"

namespace game {
namespace {

class EveryLanguage : public GameTest, public testing::WithParamInterface<SystemLanguage> {
protected:
    EveryLanguage() { options.language = GetParam(); }

    // Fails once for each text that does not fit its place, even at its label's smallest size.
    void ExpectTextsFit(std::string_view where) {
        for (const engine::Node* node : driver::FindOverflowing(*engine::World::Root())) {
            const std::string text = driver::TextOf(*node);
            if (told_.insert(node->Path() + text).second) {
                ADD_FAILURE() << where << ": " << node->Path() << " does not fit: " << text;
            }
        }
    }

    bool CanTap(std::string_view target) {
        return IsVisible(target) && driver::ReachablePoint(*driver().Find(target)).has_value();
    }

private:
    std::set<std::string> told_;
};

INSTANTIATE_TEST_SUITE_P(, EveryLanguage, testing::ValuesIn(UserOption::Translated_Language()),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

// What a new player reads first, from the logo through the first battle to the lobby's battle choices and
// options, is filled in by the game itself, so translations meet the texts they are put together with.
TEST_P(EveryLanguage, FitsItsTextsFromTheLogoToTheLobby) {
    Play("scene 02.TeamLogo; wait 0.35");
    ExpectTextsFit("logo");
    Play("wait-for Popup_Comic/next 60");
    ExpectTextsFit("comic");
    Play("tap next; tap next; tap next; tap next; wait-for trTutoMove");
    ExpectTextsFit("moving");
    Play("press world:0,-4; move world:0,-2; wait 0.5; release; wait-for buffCard 60");
    ExpectTextsFit("buffs");
    Play("tap buffCard; wait-for Popup_Tuto");
    ExpectTextsFit("building");
    Play("drag card world:2,-2; wait-gone Popup_Tuto");
    FightByTouch([&] { ExpectTextsFit("battle"); });
    Play("wait-for oBtn_x1");
    ExpectTextsFit("result");

    Play("tap oBtn_x1");
    for (int frame = 0; frame < 600 && !CanTap("battle"); ++frame) {
        ExpectTextsFit("back in the lobby");
        for (const char* ok : {"Popup_AcquiredItem/ok", "Popup_ContentsOpen/ok"}) {
            if (CanTap(ok)) {
                Play(fmt::format("tap {}", ok));
            }
        }
        Step();
    }
    ExpectTextsFit("lobby");
    Play("tap battle; wait 0.5");
    ExpectTextsFit("stages");
    for (const char* tab : {"tabSpecial", "tabRank", "tabMulti"}) {
        Play(fmt::format("tap {}; wait 0.5", tab));
        ExpectTextsFit(tab);
    }
    PopUpManager::HideAll();
    Play("tap menu; wait 0.5");
    ExpectTextsFit("menu");
    Play("tap options; wait 0.5");
    ExpectTextsFit("options");
}

// The side buttons of a player some way in, whose captions are short words that each language must find.
TEST_P(EveryLanguage, FitsTheCaptionsOfEverySideButton) {
    ASSERT_TRUE(driver().SignIn());
    Play("scene 00.Lobby; wait 1");
    QuestData& quests = QuestData::info();
    quests.p = 14;
    quests.w = 12;
    QuestData::Map stages(MapType::Stage_1);
    constexpr int kFirstStage = 1001;
    for (int stage = 0; stage < 30; ++stage) {
        QuestData::Map::Stage won(kFirstStage + stage, stage);
        won.p = 1;
        won.w = 1;
        stages.l_s.push_back(won);
    }
    quests.l_map.push_back(stages);
    HeroData::info().AddExp(60'000);
    Play("scene 00.Lobby; wait 1");
    PopUpManager::HideAll();
    ASSERT_TRUE(IsVisible("oBtnGuild") && IsVisible("oNoAds") && IsVisible("oEvent2M"));
    ExpectTextsFit("side buttons");
    Play("tap oBtnEvent; wait 0.5");
    ExpectTextsFit("the event's choices");
}

}  // namespace
}  // namespace game
