/*
 * Keeps one driver, and with it one running game, for each test. SetUp makes it from the options,
 * the helpers pass through it, and TearDown finishes it, where a throw from Finish fails the test.
 */
#include "support/game_test.h"

#include "driver/targets.h"
#include "game/battle/cards/in_game_shop.h"

namespace game {

void GameTest::SetUp() {
    driver_.emplace(options);
}

void GameTest::TearDown() {
    // The driver is missing if making it threw, in SetUp or in Restart.
    if (driver_) {
        EXPECT_NO_THROW(driver_->Finish());
    }
    driver_.reset();
}

void GameTest::Restart() {
    ASSERT_FALSE(options.game.profile.empty()) << "a restarted game needs a profile of its own";
    // The old game is finished and destroyed before the new one opens the same profile.
    driver_->Finish();
    driver_.reset();
    driver_.emplace(options);
    driver_->Start();
}

void GameTest::WaitUntil(const std::function<bool()>& condition, float seconds) {
    driver_->WaitUntil(condition, seconds, "the test's condition");
}

int GameTest::FightByTouch(const std::function<void()>& eachSecond) {
    int built = 0;
    for (int second = 0; second < 300 && !IsVisible("Popup_GameResult"); ++second) {
        if (eachSecond) {
            eachSecond();
        }
        if (IsVisible("buffCard")) {
            Play("wait-for buffCard; tap buffCard");
        } else if (InGameShop::GetCardCount(ShopGoodsSort::Tower) > 0) {
            // The places run (-2,-4), (2,-3), (-2,-2) and so on to (2,3), and the ninth card
            // starts over at (-2,-4).
            Play(fmt::format("drag card world:{},{}", built % 2 == 0 ? -2 : 2, built % 8 - 4));
            ++built;
        }
        Wait(1);
    }
    return built;
}

bool GameTest::IsVisible(std::string_view target) const {
    return !driver::FindVisible(target).empty();
}

std::string GameTest::TextOf(std::string_view target) const {
    return driver::TextOf(*driver_->Find(target));
}

}  // namespace game
