#include "support/game_test.h"

#include "driver/targets.h"

namespace game {

void GameTest::SetUp() {
    driver_.emplace(options);
}

void GameTest::TearDown() {
    if (driver_) {
        EXPECT_NO_THROW(driver_->Finish());
    }
    driver_.reset();
}

void GameTest::Restart() {
    ASSERT_FALSE(options.game.profile.empty()) << "a restarted game needs a profile of its own";
    driver_->Finish();
    driver_.reset();
    driver_.emplace(options);
    driver_->Start();
}

void GameTest::WaitUntil(const std::function<bool()>& condition, float seconds) {
    driver_->WaitUntil(condition, seconds, "the test's condition");
}

bool GameTest::IsVisible(std::string_view target) const {
    return !driver::FindVisible(target).empty();
}

std::string GameTest::TextOf(std::string_view target) const {
    return driver::TextOf(*driver_->Find(target));
}

}  // namespace game
