// The gallery's pictures are the same from run to run, so that a changed picture means a changed game.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "driver/picture_compare.h"
#include "engine/core/log.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Each picture of a folder, by name.
std::map<std::string, std::string> PicturesIn(const fs::path& folder) {
    std::map<std::string, std::string> pictures;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        pictures[entry.path().filename().string()] = {std::istreambuf_iterator<char>(file), {}};
    }
    return pictures;
}

class Gallery : public testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder_); }

    // The pictures of the entries whose name holds `only`, from a run of the gallery in a process of its own,
    // as `./dev gallery` makes them.
    std::map<std::string, std::string> Run(const std::string& only) { return PicturesIn(RunInto(only)); }

    // The folder of such a run.
    fs::path RunInto(const std::string& only) {
        fs::path folder = folder_ / std::to_string(runs_++);
        fs::create_directories(folder);
        const std::string program =
            (fs::canonical("/proc/self/exe").parent_path() / "gladeward-drive").string();
        std::vector<std::string> words{program, "--gallery", folder.string(), "--only", only};
        std::vector<char*> arguments(words.size() + 1, nullptr);
        std::ranges::transform(words, arguments.begin(), [](std::string& word) { return word.data(); });
        // The names of the pictures are not wanted here.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int failed = posix_spawn(&child, program.c_str(), &quiet, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failed) {
            engine::Fail("cannot start {}", program);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, 0) << "the gallery failed for " << only;
        return folder;
    }

private:
    int runs_ = 0;
    fs::path folder_ = [] {
        std::string pattern = fs::temp_directory_path() / "gladeward-gallery-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            engine::Fail("cannot make a folder for the pictures");
        }
        return fs::path(pattern);
    }();
};

// The friend code is the player's id, which the backend makes at random when the player signs up; the co-op
// field is laid out from the seeds of both players.
TEST_F(Gallery, TwoRunsGiveTheSamePicturesOfTheBackendsIdsAndOfTheCoopField) {
    for (const std::string only : {"invitations", "coop_battle"}) {
        const std::map<std::string, std::string> first = Run(only);
        ASSERT_FALSE(first.empty()) << only;
        const std::map<std::string, std::string> second = Run(only);
        for (const auto& [name, picture] : first) {
            EXPECT_TRUE(second.contains(name) && second.at(name) == picture) << name << " differs";
        }
    }
}

// Pictures are compared pixel by pixel: a level or two is a rounding that nobody sees, a part that moves
// differs visibly, and a picture of another size is not compared at all.
TEST(PictureComparison, TellsRoundingsFromVisibleChanges) {
    engine::Bitmap before(6, 4);
    for (std::size_t at = 0; at < before.pixels.size(); ++at) {
        before.pixels[at] = {static_cast<std::uint8_t>(40 * (at % 6)), 90, 200, 255};
    }
    struct Case {
        const char* what;
        std::function<void(engine::Bitmap&)> change;
        driver::PictureDifference expected;
    };
    const std::vector<Case> cases{
        {"the same", [](engine::Bitmap&) {}, {}},
        {"an edge rounded otherwise",
         [](engine::Bitmap& after) {
             after.At(2, 1)[0] += 2;
             after.At(3, 1)[2] -= 1;
         },
         {2, {2, 0, 1}, 0}},
        {"a part moved a pixel",
         [](engine::Bitmap& after) {
             for (int y = 0; y < 4; ++y) {
                 after.At(1, y) = after.At(0, y);
             }
         },
         {4, {40, 0, 0}, 4}},
        {"only its alpha", [](engine::Bitmap& after) { after.At(0, 0)[3] = 0; }, {}},
    };
    for (const Case& test : cases) {
        engine::Bitmap after = before;
        test.change(after);
        engine::Bitmap shown;
        const driver::PictureDifference difference = driver::Compare(before, after, &shown);
        EXPECT_EQ(difference.pixels, test.expected.pixels) << test.what;
        EXPECT_EQ(difference.largest, test.expected.largest) << test.what;
        EXPECT_EQ(difference.visible, test.expected.visible) << test.what;
        EXPECT_FALSE(difference.sizeDiffers) << test.what;
        ASSERT_EQ(shown.pixels.size(), after.pixels.size()) << test.what;
        const auto red = std::ranges::count(shown.pixels, engine::Bitmap::Pixel{255, 0, 0, 255});
        const auto yellow = std::ranges::count(shown.pixels, engine::Bitmap::Pixel{255, 255, 0, 255});
        EXPECT_EQ(red, test.expected.pixels - test.expected.visible) << test.what;
        EXPECT_EQ(yellow, test.expected.visible) << test.what;
    }
    EXPECT_TRUE(driver::Compare(before, engine::Bitmap(4, 6)).sizeDiffers);
}

// Two runs of the gallery compare as equal; a picture missing from the run before fails the comparison.
TEST_F(Gallery, ComparesEachPictureWithTheOneOfTheRunBefore) {
    const fs::path before = RunInto("invitations");
    const fs::path after = RunInto("invitations");
    ASSERT_FALSE(PicturesIn(after).empty());
    EXPECT_TRUE(driver::ComparePictures(after, before));
    EXPECT_FALSE(fs::exists(after / "differences") && !fs::is_empty(after / "differences"));
    fs::remove(before / PicturesIn(before).begin()->first);
    EXPECT_FALSE(driver::ComparePictures(after, before));
}

}  // namespace
}  // namespace game
