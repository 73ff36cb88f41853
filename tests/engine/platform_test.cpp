#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/resources.h"
#include "engine/platform/device.h"
#include "engine/platform/input.h"
#include "engine/platform/large_pages.h"
#include "engine/platform/preferences.h"
#include "engine/platform/save_file.h"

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

// Run by the test below, in a process of its own: notes the setting it starts with, then asks for large
// pages, which may start this very test again.
TEST(LargePagesChild, NotesItsSettingAndAsks) {
    const char* report = std::getenv("GLADEWARD_LARGE_PAGES_REPORT");
    if (!report) {
        GTEST_SKIP() << "run by LargePages.TheProgramStartsAgainOnceWithTheSettingBesideWhatWasChosen";
    }
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::ofstream(report, std::ios::app) << (tunables ? tunables : "") << '\n';
    std::array<char*, 3> arguments{const_cast<char*>("/proc/self/exe"),
                                   const_cast<char*>("--gtest_filter=LargePagesChild.*"), nullptr};
    UseLargePages(arguments.data());
}

TEST(LargePages, TheProgramStartsAgainOnceWithTheSettingBesideWhatWasChosen) {
    std::ifstream modes("/sys/kernel/mm/transparent_hugepage/enabled");
    if (std::string(std::istreambuf_iterator<char>(modes), {}).find("[madvise]") == std::string::npos) {
        GTEST_SKIP() << "this system gives large pages to all or none";
    }
    const fs::path report = fs::temp_directory_path() / fmt::format("gladeward-large-pages-{}", getpid());
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"", {"", "glibc.malloc.hugetlb=1"}},
        {"glibc.malloc.check=0", {"glibc.malloc.check=0", "glibc.malloc.check=0:glibc.malloc.hugetlb=1"}},
        {"glibc.malloc.hugetlb=0", {"glibc.malloc.hugetlb=0"}},
    };
    for (const auto& [before, runs] : cases) {
        fs::remove(report);
        std::vector<std::string> variables{"GLADEWARD_LARGE_PAGES_REPORT=" + report.string()};
        if (!before.empty()) {
            variables.push_back("GLIBC_TUNABLES=" + before);
        }
        std::vector<char*> environment;
        environment.reserve(variables.size() + 1);
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        std::array<char*, 3> arguments{const_cast<char*>("/proc/self/exe"),
                                       const_cast<char*>("--gtest_filter=LargePagesChild.*"), nullptr};
        pid_t child = 0;
        ASSERT_EQ(
            posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments.data(), environment.data()), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << before;
        std::ifstream lines(report);
        std::vector<std::string> seen;
        for (std::string line; std::getline(lines, line);) {
            seen.push_back(line);
        }
        EXPECT_EQ(seen, runs) << before;
    }
    fs::remove(report);
}

}  // namespace
}  // namespace engine
