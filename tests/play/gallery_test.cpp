// The gallery's pictures are the same from run to run, so that a changed picture means a changed game.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>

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
    std::map<std::string, std::string> Run(const std::string& only) {
        const fs::path folder = folder_ / std::to_string(runs_++);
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
        return PicturesIn(folder);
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

}  // namespace
}  // namespace game
