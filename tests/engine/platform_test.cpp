#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/resources.h"
#include "engine/platform/device.h"
#include "engine/platform/input.h"
#include "engine/platform/preferences.h"
#include "engine/platform/save_file.h"
#include "engine/platform/step_budget.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class LocalFiles : public testing::Test {
protected:
    void SetUp() override { Profile::SetFolder(folder); }
    void TearDown() override {
        Preferences::Reload();
        fs::remove_all(folder);
    }

    const fs::path folder = fs::temp_directory_path() / fmt::format("gladeward-files-{}", getpid());
};

TEST_F(LocalFiles, PreferencesSurviveARestartAndStayPrivate) {
    Preferences::SetInt("count", -3);
    Preferences::SetFloat("volume", 1);
    Preferences::SetString("token", "\"비밀\"\n");
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("count"), -3);
    EXPECT_EQ(Preferences::GetFloat("volume"), 1);
    EXPECT_EQ(Preferences::GetString("token"), "\"비밀\"\n");
    EXPECT_EQ(Preferences::GetString("count", "other type"), "other type");
    EXPECT_FALSE(Preferences::HasKey("gone"));
    EXPECT_EQ(fs::status(folder / "preferences.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LocalFiles, ADamagedFileIsSetAsideAndNeverOverwritten) {
    const SaveFile file("player");
    int number = 0;
    for (const std::string damage : {"", "{\"record\": \"cut", "\xFF\x01", "[1]", "{\"record\": {}}"}) {
        ASSERT_TRUE(file.Write("record", "good"));
        std::ofstream(file.path()) << damage;
        // Reading it and writing to it must both notice.
        if (++number % 2 == 0) {
            EXPECT_EQ(file.Read("record"), std::nullopt);
        }
        ASSERT_TRUE(file.Write("record", "new"));
        EXPECT_EQ(file.Read("record"), "new");
        EXPECT_EQ(Resources::ReadText(fmt::format("{}.damaged-{}", file.path().string(), number)), damage);
    }
}

TEST_F(LocalFiles, NamesStayInTheFolderAndAFailedWriteSaysSo) {
    const SaveFile file("../../x");
    EXPECT_EQ(file.path().lexically_normal().parent_path(), folder / "saves");
    std::ofstream(folder / "saves") << "a file where the folder should be";
    EXPECT_FALSE(file.Write("record", "lost"));
}

TEST(Input, AClickWithinOneFrameStillHasAPressAndARelease) {
    Input::Reset();
    for (const float x : {1.0f, 2.0f}) {
        Input::InjectTouchDown(0, {x, 0});
        Input::InjectTouchUp(0, {x, 0});
    }
    for (const float x : {1.0f, 2.0f}) {
        Input::BeginFrame();
        EXPECT_TRUE(Input::PointerPressed());
        EXPECT_EQ(Input::pointerPosition().x, x);
        Input::BeginFrame();
        EXPECT_TRUE(Input::PointerReleased());
    }
    Input::BeginFrame();
    EXPECT_TRUE(Input::touches().empty());
}

TEST(Input, ASecondFingerNeverBecomesThePointer) {
    Input::Reset();
    Input::InjectTouchDown(7, {1, 1});
    Input::InjectTouchDown(8, {5, 5});
    Input::BeginFrame();
    Input::InjectTouchUp(7, {1, 1});
    Input::InjectTouchMove(8, {6, 7});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_EQ(Input::touches().at(1).delta, (Vec2{1, 2}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerHeld());

    Input::InjectCancelTouches();
    Input::BeginFrame();
    EXPECT_EQ(Input::touches().at(0).phase, Touch::Phase::Canceled);
}

TEST(Input, AutoRepeatTypesButDoesNotPressAgain) {
    Input::Reset();
    for (const bool first : {true, false}) {
        Input::InjectKey(Key::Escape, true);
        Input::BeginFrame();
        EXPECT_EQ(Input::KeyPressed(Key::Escape), first);
        EXPECT_EQ(Input::keystrokes().size(), 1u);
    }
}

// A frame takes as many steps as fit in one at 60 Hz and the time it waits for the device, beside the rest of
// its work, a part of one where not even one fits in a frame at 60 Hz (the wait aside), and follows a change
// of cost over a few frames rather than at one.
TEST(StepBudget, AFrameTakesTheStepsItCanAfford) {
    constexpr double kFrame = 1.0 / 60;
    StepBudget budget;
    EXPECT_EQ(budget.mostSteps(), StepBudget::kMostSteps);
    budget.Note(0, 0, 0.004, 0, kFrame);
    EXPECT_EQ(budget.mostSteps(), StepBudget::kMostSteps) << "no step has been timed yet";
    const auto play = [&](int frames, int steps, double stepSeconds, double restSeconds, double wait = 0) {
        for (int frame = 0; frame < frames; ++frame) {
            budget.Note(steps, stepSeconds, restSeconds, wait, kFrame);
        }
        return budget.mostSteps();
    };
    EXPECT_EQ(play(30, 2, 0.002, 0.004), StepBudget::kMostSteps) << "cheap steps: the cap stays the hard one";
    // A crowd of 3,000: a step takes 16 ms, the rest of the frame 8 ms.
    EXPECT_GT(play(1, 2, 0.032, 0.008), 2) << "one slow frame is averaged";
    EXPECT_NEAR(play(30, 1, 0.016, 0.008), (kFrame - 0.008) / 0.016, 0.01) << "a step every other frame";
    EXPECT_EQ(play(30, 1, 0.040, 0.008), StepBudget::kLeastSteps);
    EXPECT_NEAR(play(30, 2, 0.008, 0.004), (kFrame - 0.004) / 0.004, 0.01);
    // A large window, whose frames wait 20 ms for the device to draw the one before: the steps may take that
    // time.
    EXPECT_NEAR(play(30, 2, 0.008, 0.004, 0.02), (kFrame + 0.02 - 0.004) / 0.004, 0.01);
    // But not where a step alone outlasts a frame: the crowd in a window, which waits 11 ms for a software
    // renderer. A frame with a step would outlast the device's frame too, and the rate fell to a step a
    // frame.
    EXPECT_NEAR(play(30, 1, 0.012, 0.008, 0.011), (kFrame - 0.008) / 0.012, 0.01);
    EXPECT_EQ(play(30, 1, 0.028, 0.008, 0.011), StepBudget::kLeastSteps);
    play(30, 2, 0.008, 0.004);
    // A frame that waited long, as the first of a scene does, costs a few frames of fewer steps at most.
    play(1, 1, 0.004, 2.0);
    EXPECT_GT(play(12, 1, 0.004, 0.004), 3);
}

}  // namespace
}  // namespace engine
