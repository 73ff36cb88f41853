#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "driver/driver.h"
#include "engine/scene/node.h"

namespace game {

// The real game, without a display, in a temporary profile and on a virtual clock. A test begins on an empty
// stage: Start() plays from the logo, Play("scene 00.Lobby") from anywhere else. Any logged error fails the
// test unless it was announced with ExpectError. `driver()` has the rest.
class GameTest : public testing::Test {
protected:
    // A fixture that needs other options sets them in its constructor.
    driver::Driver::Options options;

    void SetUp() override;
    void TearDown() override;

    driver::Driver& driver() { return *driver_; }
    void Start() { driver_->Start(); }
    // Quits the game and starts it again from the logo, as a player reopening it would. The options must name
    // a profile, since a temporary one goes with the game that made it.
    void Restart();
    // Driver commands, one to a line or separated by ';'.
    void Play(std::string_view script) { driver_->Run(script); }
    void Step(int frames = 1) { driver_->Step(frames); }
    void Wait(float seconds) { driver_->Wait(seconds); }
    void WaitUntil(const std::function<bool()>& condition, float seconds = 10);
    void Shot(const std::filesystem::path& png) { driver_->Shot(png); }
    void ExpectError(std::string text) { driver_->ExpectError(std::move(text)); }

    // Fights the battle on screen by touch alone, a second at a time, until its result shows: picks every
    // buff that is offered and drags each tower card onto the field, alternating sides. Returns the towers
    // built.
    int FightByTouch(const std::function<void()>& eachSecond = {});

    // Answers the store's purchase sheet, which a tap on a priced package opens, and waits for the grant.
    void BuyOnSheet() { Play("wait-for Popup_Purchase/buy; tap Popup_Purchase/buy; wait 1"); }
    void CancelOnSheet() { Play("wait-for Popup_Purchase/cancel; tap Popup_Purchase/cancel; wait 1"); }

    bool IsVisible(std::string_view target) const;
    // What a player reads on and below the target, without markup.
    std::string TextOf(std::string_view target) const;

private:
    std::optional<driver::Driver> driver_;
};

}  // namespace game
