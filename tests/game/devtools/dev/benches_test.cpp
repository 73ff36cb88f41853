/*
 * Checks the developer scenes: the converters of TestScript are called directly, while
 * ClientServer and TestScene are loaded and then judged by what they display. Tests of the record
 * bench tap its copy or send button and read the outcome from tLog, from the bench's own lines or
 * from the player's inbox. The faults object can refuse a chosen request and also counts the
 * requests sent.
 */
#include "backend/protocol.h"
#include "driver/targets.h"
#include "game/coop/coop_test.h"
#include "game/devtools/test_benches.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/server/server_test.h"

namespace game {
namespace {

TEST(TestScript, RescalesNumbersOntoItsRangeAndFindsMonstersByPrefab) {
    const struct {
        const char* original;
        float min, max;
        const char* converted;
    } cases[] = {
        {"1 2 3", 7, 1000, "7.00\n503.50\n1000.00\n"},
        {" 10   0 ", 0, 1, "1.00\n0.00\n"},
        // One value, or all alike, has no range of its own: it goes to the bottom of the new one.
        {"5 5", 7, 1000, "7.00\n7.00\n"},
        {"x 4 y 8", 0, 4, "0.00\n4.00\n"},
        {"", 7, 1000, ""},
    };
    // For "1 2 3" onto 7 to 1000, the 2 lies halfway between the smallest and largest input, so it
    // becomes 7 + 0.5 * 993 = 503.50. Order is kept, as " 10 0 " shows, and words that are not
    // numbers give no output line.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.original);
        EXPECT_EQ(TestScript::Convert(entry.original, entry.min, entry.max), entry.converted);
    }
    // A prefab that no row has adds nothing.
    EXPECT_THAT(TestScript::ConvertMon("Mon_Slime Mon_Nobody"), testing::StartsWith("201\n"));
    EXPECT_EQ(TestScript::ConvertMon("Mon_Nobody"), "");
}

class RecordInspector : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        Play("scene 91.ClientServer; wait 1");
    }
};

TEST_F(RecordInspector, ReadsThePlayersOwnStoredRecord) {
    // Stores a record first, so that the copy has something to read.
    ASSERT_TRUE(Await<CallBack_Save>([&](auto done) {
                    server().StorageSave(&owner, done, /*server=*/true);
                }).success);
    Play("tap copy; wait 1");
    const std::string shown = TextOf("tLog");
    EXPECT_THAT(shown, testing::HasSubstr("StorageKey : Data"));
    EXPECT_THAT(shown, testing::HasSubstr("StorageValue : "));
    // The value is the record as stored: the same player's, as often saved.
    const std::vector<std::string>& lines = driver().Find("ClientServer")->Get<ClientServer>()->lines();
    ASSERT_FALSE(lines.empty());
    const std::string prefix = "StorageValue : ";
    // Must hold before the cut below, which drops exactly the label's length and parses the rest
    // as the record.
    ASSERT_TRUE(lines.back().starts_with(prefix));
    EXPECT_EQ(ServerData::FromJson(lines.back().substr(prefix.size())).c, ServerManager::Get().c);
}

TEST_F(RecordInspector, ARefusedReadEndsAsAFailure) {
    // Set after SetUp has loaded the scene, so the refusal meets the read that the tap starts.
    faults().Refuse("storage.read", backend::errors::kForbidden);
    Play("tap copy; wait 1");
    EXPECT_THAT(TextOf("tLog"), testing::HasSubstr("Fail"));
    EXPECT_THAT(TextOf("tLog"), testing::Not(testing::HasSubstr("StorageValue")));
}

TEST_F(RecordInspector, CopiesAnotherPlayersRecordOnlyWithTheAdministratorsKey) {
    ASSERT_TRUE(Await<CallBack_Save>([&](auto done) {
                    server().StorageSave(&owner, done, /*server=*/true);
                }).success);
    auto* bench = driver().Find("ClientServer")->Get<ClientServer>();
    bench->uidSrc = "someone";
    bench->uidDst = ServerManager::UserUniqueID();
    // An unchanged count after the tap proves that the bench gives up by itself, before any
    // request goes out.
    const std::int64_t sent = faults().Sent();
    Play("tap copy; wait 1");
    EXPECT_THAT(TextOf("tLog"), testing::HasSubstr("Fail : copying another player's record needs the"));
    EXPECT_EQ(faults().Sent(), sent);
    // The game's own backend has no administrator, whatever key the bench is given.
    services::Services::Get().settings.adminKey = "a key of the developer's";
    Play("tap copy; wait 1");
    EXPECT_THAT(TextOf("tLog"), testing::HasSubstr("Fail : 10004"));
    // The settings are reached through a shared object, so the key is taken out again to keep it
    // from later tests.
    services::Services::Get().settings.adminKey.clear();
}

TEST_F(RecordInspector, MailsTheItemOfTheSceneToThePlayerItNames) {
    auto* bench = driver().Find("ClientServer")->Get<ClientServer>();
    // The player mails themselves, which lets the test look for the result in its own inbox.
    bench->playerId = ServerManager::UserUniqueID();
    Play("tap send; wait 1");
    EXPECT_THAT(TextOf("tLog"), testing::HasSubstr("Sent"));
    const auto mails = Await<std::optional<std::vector<services::Mail>>>(
        [&](auto done) { server().InboxItems(&owner, done); });
    // An empty optional is told apart from an empty inbox, which would fail on the size below.
    ASSERT_TRUE(mails.has_value());
    ASSERT_EQ(mails->size(), 1u);
    // As the scene sets it: a hundred diamonds.
    EXPECT_EQ(mails->front().Items, (std::vector<services::MailItem>{{"2", 100}}));
}

using CoopTestScene = CoopTest;

TEST_F(CoopTestScene, SignsInLoadsTheRecordAndMeetsAPartner) {
    // The partner asks for a match before the scene loads, so someone is already waiting. That
    // order also makes the local player the second of two in the final text.
    partner.Send({{"op", "match"}});
    Play("scene 92.TestScene");
    // The local player's number stays 0 until the match is made; the steps after it give the scene
    // time to show its state.
    WaitUntil([] { return MatchMaking::GetLocalPlayer() != 0; });
    Step(2);
    EXPECT_TRUE(ServerManager::HasRecord());
    EXPECT_EQ(MatchMaking::instance().Players().size(), 2u);
    EXPECT_EQ(TextOf("tState"), "Player 2 of 2");
}

}  // namespace
}  // namespace game
