/*
 * Checks links, settings, event records and stored secrets against real files. The fixture points
 * the engine's profile at a temporary folder, and what a test builds afterwards reads and writes
 * there. Scripted services list the links they open, so a test can compare them.
 */
#include "services/services.h"

#include <gmock/gmock.h>

#include <fstream>

#include "backend/secrets.h"
#include "engine/platform/device.h"
#include "engine/scene/world.h"

namespace services {
namespace {

namespace fs = std::filesystem;

class InAProfile : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(folder);
        engine::Profile::SetFolder(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Googletest builds a new fixture for each test, so each gets a random folder name of its own.
    const fs::path folder = fs::temp_directory_path() / ("gladeward-" + backend::RandomHex(8));
};

TEST_F(InAProfile, OnlyWebAndMailLinksAreOpened) {
    Services services({.scripted = true});
    for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "--help",
                                "https://a.example/ --x", "https://a.example/\n"}) {
        EXPECT_FALSE(services.links.Open(refused)) << refused;
    }
    EXPECT_FALSE(services.links.OpenMail("", "subject", "body"));
    services.links.Open("https://a.example/?q=$(x)");
    services.links.OpenMail("help@a.example", "a b&c", "숲\n");
    // Exactly these two entries must be there, so a refused link that was recorded fails here too.
    // In the mail's subject and body, & becomes %26 and the Korean letter its three UTF-8 bytes.
    EXPECT_THAT(services.openedLinks,
                testing::ElementsAre("https://a.example/?q=$(x)",
                                     "mailto:help@a.example?subject=a%20b%26c&body=%EC%88%B2%0A"));
}

TEST_F(InAProfile, AReviewIsOfferedOnlyWhenTheSettingsNameAPage) {
    const auto isOffered = [] {
        Services services({.scripted = true});
        const engine::Tracked owner;
        std::optional<bool> offered;
        services.review->Request(&owner, [&](bool ready) { offered = ready; });
        // The answer has to come by the end of this one step, or value() below throws.
        engine::World::Step(0.02f);
        return offered.value();
    };
    EXPECT_FALSE(isOffered());
    // The number in termsUrl discards the valid reviewUrl beside it as well. The temporary stream
    // closes with the statement, so the file is complete before it is read.
    std::ofstream(folder / "settings.json") << R"({"reviewUrl": "https://a.example/review", "termsUrl": 7})";
    EXPECT_FALSE(isOffered()) << "a faulty file counts for nothing";
    std::ofstream(folder / "settings.json") << R"({"reviewUrl": "https://a.example/review"})";
    EXPECT_TRUE(isOffered());
}

TEST_F(InAProfile, TheEventFileIsCapped) {
    EventFile events(folder / "events.jsonl", "analytics", 1000);
    for (int i = 0; i < 100; ++i) {
        events.Record("design", {{"name", "not UTF-8: \xff"}, {"value", i}});
    }
    EXPECT_LE(fs::file_size(folder / "events.jsonl"), 1000);
    // file_size throws for a missing file, so this also requires that the .old file was made.
    EXPECT_LE(fs::file_size(folder / "events.jsonl.old"), 1000);
}

TEST_F(InAProfile, SecretsAreForTheOwnerOnlyAndNotSharedBetweenServers) {
    // Each call makes a new DeviceSecrets, so an equal secret cannot come from a member of the
    // object before.
    const auto secretFor = [](const char* url) { return DeviceSecrets(url).ReadOrCreate("Guest").value(); };
    EXPECT_EQ(secretFor("https://a.example"), secretFor("https://a.example/"));
    EXPECT_NE(secretFor("https://a.example"), secretFor("https://b.example"));
    EXPECT_NE(secretFor("https://a.example"), secretFor(""));
    for (const fs::directory_entry& file : fs::directory_iterator(folder / "saves")) {
        EXPECT_EQ(file.status().permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
}

}  // namespace
}  // namespace services
