#include "driver/targets.h"
#include "engine/core/strings.h"
#include "game/catalogue/battle_types.h"
#include "game/player/game_result.h"
#include "game/player/quest_data.h"
#include "support/game_test.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A new player on a profile that outlives one run of the game, so that the game can be quit and opened again.
class NewPlayer : public GameTest {
protected:
    NewPlayer() {
        std::string pattern = fs::temp_directory_path() / "gladeward-player-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a profile");
        }
        options.game.profile = pattern;
    }
    ~NewPlayer() override {
        std::error_code ignored;
        fs::remove_all(options.game.profile, ignored);
    }

    // Plays the battle on the field by touch alone: takes every buff, card and bounty offered and builds
    // every tower card dealt, on the first free place in front of the nexus, until the result shows.
    void FightToTheResult() {
        static constexpr std::array<std::pair<int, int>, 14> kPlaces{{{-2, 0},
                                                                      {2, 0},
                                                                      {-2, -2},
                                                                      {2, -2},
                                                                      {0, -2},
                                                                      {-4, 0},
                                                                      {4, 0},
                                                                      {-2, 2},
                                                                      {2, 2},
                                                                      {0, 2},
                                                                      {-4, -2},
                                                                      {4, -2},
                                                                      {-4, 2},
                                                                      {4, 2}}};
        Play("wait-for BattleHud 20");
        // Whichever choice is in front is answered first.
        const auto reachable = [this](std::string_view target) {
            return IsVisible(target) && driver::ReachablePoint(*driver().Find(target)).has_value();
        };
        for (int second = 0; second < 400 && !IsVisible("Popup_GameResult"); ++second) {
            if (reachable("Popup_BonusSelect/accept")) {
                Play("tap Popup_BonusSelect/accept");
            } else if (reachable("towerCard")) {
                Play("tap towerCard");
            } else if (reachable("buffCard")) {
                Play("tap buffCard");
            } else {
                // A place that is taken, or that would close the monsters' way, sends the card back.
                for (const auto& [x, y] : kPlaces) {
                    const size_t cards = driver::FindVisible("card").size();
                    // Or a choice comes up in front of the hand.
                    if (cards == 0 || !reachable("card")) {
                        break;
                    }
                    Play(fmt::format("drag card world:{},{}", x, y));
                    if (driver::FindVisible("card").size() < cards) {
                        break;
                    }
                }
            }
            Wait(1);
        }
        Play("wait-for oBtn_x1 20");
    }

    // Answers what the lobby shows on the way back from a battle (rewards, unlocked features), until the
    // battle button can be reached.
    void CloseTheNotices() {
        for (int frame = 0; frame < 600; ++frame) {
            bool closed = false;
            for (const char* ok : {"Popup_AcquiredItem/ok", "Popup_ContentsOpen/ok"}) {
                if (IsVisible(ok) && driver::ReachablePoint(*driver().Find(ok))) {
                    Play(fmt::format("tap {}", ok));
                    closed = true;
                }
            }
            if (!closed && IsVisible("battle") && driver::ReachablePoint(*driver().Find("battle"))) {
                return;
            }
            Step();
        }
        Play("tree");
        FAIL() << "the lobby does not let go of the player";
    }
};

TEST_F(NewPlayer, GoesFromTheLogoThroughTheTutorialToAStageAndKeepsItsRewards) {
    Start();
    Play("wait-for Popup_Comic/next 15; tap next; tap next; tap next; tap next; wait-for trTutoMove");
    Play("press world:0,-4; move world:0,-2; wait 0.5; release");
    Play(
        "wait-for buffCard 60; tap buffCard; wait-for Popup_Tuto; drag card world:2,-2; wait-gone "
        "Popup_Tuto");
    FightToTheResult();
    ASSERT_TRUE(GameResult::Pending()->clear);
    Play("tap oBtn_x1");
    CloseTheNotices();
    // The first guide mission is done already, and pays at a tap.
    const std::string goldAtFirst = TextOf("TopBar/gold/amount");
    Play("tap guideQuest/oBtnGet; wait-for Popup_AcquiredItem/ok; tap ok; wait 0.5");
    EXPECT_GT(ParseInt(TextOf("TopBar/gold/amount")), ParseInt(goldAtFirst));
    for (int training = 2; training <= 3; ++training) {
        Play("tap battle; wait-for startTutorial; tap startTutorial");
        FightToTheResult();
        ASSERT_TRUE(GameResult::Pending()->clear);
        Play("tap oBtn_x1");
        CloseTheNotices();
    }
    const std::string goldBefore = TextOf("TopBar/gold/amount");
    Play("tap battle; wait-for oBtnStart; tap oBtnStart");
    FightToTheResult();
    ASSERT_TRUE(GameResult::Pending()->clear);
    const int mapId = GameResult::Pending()->mapID;
    Play("tap oBtn_x1");
    CloseTheNotices();
    const std::string gold = TextOf("TopBar/gold/amount");
    const std::string dia = TextOf("TopBar/dia/amount");
    ASSERT_EQ(QuestData::info().GetMap(MapType::Stage_1)->GetClearCount(mapId), 1);
    EXPECT_GT(ParseInt(gold), ParseInt(goldBefore));

    Restart();
    Play("wait-for 00.Lobby 15");
    CloseTheNotices();
    EXPECT_EQ(QuestData::info().GetMap(MapType::Stage_1)->GetClearCount(mapId), 1);
    EXPECT_EQ(TextOf("TopBar/gold/amount"), gold);
    EXPECT_EQ(TextOf("TopBar/dia/amount"), dia);
    // The stage list goes on with the next stage, and the won waves' rewards wait to be claimed.
    Play("tap battle; wait-for oBtnStart");
    EXPECT_EQ(TextOf("stageList/placeholder"), "Stage 2");
    // The first stage's three wave rewards (150 gold, 15 diamonds and a key) are claimed with one tap.
    driver().Tap("text:1 - 6");
    Play("wait-for Popup_AcquiredItem/ok; tap ok; wait 1");
    EXPECT_EQ(ParseInt(TextOf("TopBar/gold/amount")), ParseInt(gold).value() + 150);
    EXPECT_EQ(ParseInt(TextOf("TopBar/dia/amount")), ParseInt(dia).value() + 15);
}

}  // namespace
}  // namespace game
