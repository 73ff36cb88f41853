/*
 * Follows the player's record between memory, the local file and the backend: which copy wins on
 * loading, what a failed change leaves behind, and in what order queued changes are saved and
 * answered. Gold, gained 100 at a time, and the record's counter c show which changes took effect.
 * Several tests repeat the same steps with saving to the backend and with local saving, which
 * SaveLocally switches on in the running game. Others run at the pace of play, where answers
 * arrive in later frames and StepUntil drives the frames until they do.
 */
#include <fstream>
#include <thread>

#include "engine/platform/save_file.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/services/login_manager.h"
#include "game/player/reward.h"
#include "game/player/server/record_writer.h"
#include "game/server/server_test.h"

namespace game {
namespace {

using testing::ElementsAre;

// Reads the record in memory, so after a failed load or change it says nothing about what is
// stored.
std::int64_t Gold() {
    return CostData::info().GetReward(RewardType::Gold);
}

// Changes the record in memory and stores nothing; that is left to the StorageChange or
// StorageSave around it.
void GainGold() {
    CostData::info().AddReward(Reward::GetReward(RewardType::Gold, 100));
}

class Storage : public ServerTest {
protected:
    CallBack_Change Change(std::function<void()> change, StorageRoute route = {}) {
        return Await<CallBack_Change>(
            [&](auto done) { server().StorageChange(change, &owner, done, route); });
    }
    CallBack_Load Load(bool fromServer) {
        return Await<CallBack_Load>([&](auto done) { server().StorageLoad(&owner, done, fromServer); });
    }
    // Asks the backend directly, past the manager, so it shows what is stored whatever memory
    // holds. It goes through the same services as the game, so injected faults have to be healed
    // first.
    ServerData OnBackend() {
        return ServerData::FromJson(Await<services::Reply<std::string>>([&](auto done) {
                                        services::Services::Get().backend.ReadStorage(&owner, "Data", done);
                                    }).value);
    }

    // At the pace of play answers come whenever they are ready, so waiting counts in real time.
    void StepUntil(const std::function<bool()>& condition) {
        // The steady clock is not moved by skipped game time, so ten seconds here are real ones.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            // Leaves this method alone, not the test, so a caller can go on with its condition
            // unmet.
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "waited in vain";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
    }
    // Quits, and signs in again over services at the pace of play, where no frame waits for an answer.
    void PlayAtThePaceOfPlay() {
        Quit();
        // Quit has just started the services at their default pace; this second start puts the
        // other pace in place before the manager is created.
        services::Services::Start({.scripted = true, .pace = services::Pace::WhenReady});
        std::optional<bool> loaded;
        ServerManager& server = ServerManager::Create();
        // Every step starts in the answer to the one before: the config, then the sign-in with the
        // stored kind of login, then the load. A missing config throws at value(), and a failed
        // sign-in is left for the load to show.
        server.RemoteConfig(&owner, [&](const std::optional<RemoteConfig>& config) {
            AssetManager::GetConfig() = config.value();
            LoginManager::AccountSocialSignIn(LoginManager::StoredLoginType(), &owner, [&](bool, auto&&...) {
                server.StorageLoad(
                    &owner, [&](const CallBack_Load& load) { loaded = load.success; }, true);
            });
        });
        StepUntil([&] { return loaded.has_value(); });
        // After a timeout loaded is still empty, and value_or turns that into a failure.
        ASSERT_TRUE(loaded.value_or(false));
    }

    // Named after the user, so another account on the same device has a file of its own.
    static SaveFile LocalCopy() { return SaveFile(ServerManager::UserUniqueID() + "_path"); }
    static void WriteLocalCopy(const std::string& json) {
        ASSERT_TRUE(LocalCopy().Write(ServerManager::UserUniqueID(), json));
    }
    // Alters the config in memory. PlayAtThePaceOfPlay replaces that config with the backend's, so
    // this has to come after it.
    static void SaveLocally() {
        AssetManager::GetConfig().local_save = fmt::format("x//{}", ToInt(ServerManager::Get().lan));
    }
};

TEST_F(Storage, ANewGuestGetsANicknameAndAStartingRecordThatSurviveARestart) {
    const std::string nickname = ServerManager::GetNickName();
    // Seven digits without a leading zero and three capitals, such as 1234567ABC.
    EXPECT_THAT(nickname, testing::MatchesRegex("[1-9][0-9]{6}[A-Z]{3}"));
    const ServerData& record = ServerManager::Get();
    EXPECT_EQ(record.c, 1);
    EXPECT_EQ(ToInt(record.hero.l_h.at(0).t), 101);
    EXPECT_EQ(record.tower.l_t.size(), 5);
    EXPECT_EQ(record.item.l_i.size(), 4);
    EXPECT_EQ(record.cost.GetReward(RewardType::Ticket), 80);

    EXPECT_TRUE(Change(GainGold).success);
    const std::string saved = ServerData::ToJson(ServerManager::Get());
    // Without the local copy, the record after the restart can come only from the backend.
    std::filesystem::remove(LocalCopy().path());
    Quit();
    // Shows that quitting really emptied memory, so the comparison below is not with a leftover.
    EXPECT_FALSE(ServerManager::HasRecord());
    EXPECT_FALSE(driver().SignIn());
    EXPECT_EQ(ServerData::ToJson(ServerManager::Get()), saved);
    EXPECT_EQ(ServerManager::GetNickName(), nickname);
}

TEST_F(Storage, TheLocalCopyWinsOnlyWithAHigherCounterAndMemoryNever) {
    ServerData local = ServerManager::Get();
    local.v = "local";
    // The backend's copy has counter 1. A local counter of 1 is a tie, which the backend wins with
    // 3.0.0; a local counter of 2 is higher, so the local copy wins.
    for (const auto& [counter, winner] : {std::pair(1, "3.0.0"), std::pair(2, "local")}) {
        local.c = counter;
        WriteLocalCopy(ServerData::ToJson(local));
        // Memory gets by far the highest counter, and must still lose to both stored copies.
        ServerManager::Get().c = 50;
        ServerManager::Get().v = "memory";
        EXPECT_TRUE(Load(false).success);
        EXPECT_EQ(ServerManager::Get().v, winner);
    }
}

TEST_F(Storage, AnUnreadableLocalCopyIsSetAsideAndTheBackendsIsUsed) {
    // Sets the backend's gold apart from that of a starting record, so falling back to a fresh
    // record would show.
    Change(GainGold);
    const std::int64_t gold = Gold();
    ExpectError("reading the local record");
    WriteLocalCopy("[not a record");
    EXPECT_TRUE(Load(true).success);
    // Written past SaveFile, so this time the file itself is garbled; above, it was well formed
    // and just its content was no record.
    std::ofstream(LocalCopy().path()) << "garbled";
    SaveLocally();
    EXPECT_TRUE(Load(false).success);
    EXPECT_EQ(Gold(), gold);
    // The number 2 shows that the second damaged file was put beside the first instead of
    // replacing it.
    EXPECT_TRUE(std::filesystem::exists(LocalCopy().path().string() + ".damaged-2"));
}

TEST_F(Storage, AnUnreadableBackendCopyFailsTheLoadAndIsNotOverwritten) {
    auto& backend = services::Services::Get().backend;
    Await<services::Status>([&](auto done) { backend.WriteStorage(&owner, "Data", "{broken", done); });
    ExpectError("reading the record");
    // A change that cannot read the stored record stops there, before it writes anything.
    EXPECT_FALSE(Change(GainGold).success);
    // Compares the raw text, because OnBackend would fail to parse it.
    EXPECT_EQ(Await<services::Reply<std::string>>([&](auto done) {
                  backend.ReadStorage(&owner, "Data", done);
              }).value,
              "{broken");
}

TEST_F(Storage, InLocalSaveModeChangesWorkWithTheBackendDownAndReachItLater) {
    SaveLocally();
    const std::int64_t before = Gold();
    faults().Drop(services::FaultyTransport::kEveryCall);
    EXPECT_TRUE(Change(GainGold).success);
    // The route demands the backend, which is down, so the change fails and its 100 is taken back.
    // That leaves the 100 of the change before it.
    EXPECT_FALSE(Change(GainGold, {.saveToServer = true}).success);
    EXPECT_EQ(Gold(), before + 100);

    faults().Heal();
    EXPECT_EQ(OnBackend().c, 1);
    EXPECT_TRUE(
        Await<CallBack_Save>([&](auto done) { server().StorageSave(&owner, done, true, 1000); }).success);
    // The counter was 1, the local change made it 2, and the save adds the 1000 it was given:
    // 1002. The failed change has left no gap.
    EXPECT_EQ(OnBackend().c, 1002);
    EXPECT_EQ(OnBackend().cost.GetReward(RewardType::Gold), before + 100);
}

TEST_F(Storage, ARecordThatHasNeverReachedTheBackendIsNotTakenForANewPlayer) {
    // Set on the backend before the next sign-in, so that the new guest saves locally from the
    // start.
    Operator().SetConfig("local_save", std::to_string(ToInt(ServerManager::Get().lan)));
    // Another secret makes the device sign in as another guest, one whose record the backend has
    // not seen.
    services::Services::Get().secrets.Write("Guest", std::string(64, 'b'));
    ASSERT_TRUE(driver().SignIn());
    Change(GainGold);
    const std::int64_t gold = Gold();
    Quit();
    // False although the backend holds no record: the local copy is enough to know the player
    // again.
    EXPECT_FALSE(driver().SignIn());
    EXPECT_EQ(Gold(), gold);
}

TEST_F(Storage, ChangesRunInCallOrderAndNoneIsLost) {
    for (const bool local : {false, true}) {
        if (local) {
            SaveLocally();
        }
        const std::int64_t before = Gold();
        std::vector<std::string> order;
        const Tracked listener;
        EventManager::Add_Event<UEventType::ServerDataSaved>(&listener, [&] { order.emplace_back("saved"); });
        // Holds back the first write to the backend, so that the calls below pile up behind it.
        faults().Delay("storage.write", 1, 1);
        server().StorageChange(GainGold, &owner, [&](const auto&) {
            // Asked for from within an answer, this change waits in the queue instead of running
            // on the spot, so first is noted before nested.
            server().StorageChange(GainGold, &owner, [&](const auto&) { order.emplace_back("nested"); });
            order.emplace_back("first");
        });
        server().StorageLoad(&owner, [](const auto&) {});
        {
            // Goes away at the end of the block, perhaps before its change has run. The change
            // still counts, and the answer is not needed.
            const Tracked closedScreen;
            server().StorageChange(GainGold, &closedScreen, [](const auto&) {});
        }
        // Three saves and two noted answers make five entries.
        WaitUntil([&] { return order.size() == 5; });
        EXPECT_EQ(Gold(), before + 300);
        if (local) {
            // Saved locally, the first answer comes before the closed screen's change is asked
            // for, so the nested change is ahead of it. With the backend, the delayed write turns
            // that round, and the nested change comes last.
            EXPECT_THAT(order, ElementsAre("first", "saved", "nested", "saved", "saved"));
        } else {
            EXPECT_THAT(order, ElementsAre("first", "saved", "saved", "nested", "saved"));
        }
    }
}

TEST_F(Storage, AtThePaceOfPlayChangesAreSavedInLaterFramesAndEachSeesTheOneBefore) {
    PlayAtThePaceOfPlay();
    for (const bool local : {false, true}) {
        if (local) {
            SaveLocally();
        }
        const std::int64_t before = Gold();
        const std::int64_t saves = ServerManager::Get().c;
        std::vector<std::int64_t> answers;
        for (int change = 0; change < 3; ++change) {
            server().StorageChange(GainGold, &owner, [&](const CallBack_Change& result) {
                EXPECT_TRUE(result.success);
                answers.push_back(Gold());
            });
        }
        // Nothing is answered within the calls themselves, not even when saving locally.
        EXPECT_TRUE(answers.empty());
        StepUntil([&] { return answers.size() == 3; });
        // All three were asked for at once, yet each answer sees the gold of its own change and
        // those before it, not the final 300.
        EXPECT_THAT(answers, ElementsAre(before + 100, before + 200, before + 300));
        // Each was on the disk when it was reported.
        const ServerData stored =
            ServerData::FromJson(LocalCopy().Read(ServerManager::UserUniqueID()).value());
        // One step of the counter for each change. The local file is checked in both modes, since
        // it is written when the backend is used too.
        EXPECT_EQ(stored.c, saves + 3);
        EXPECT_EQ(stored.cost.GetReward(RewardType::Gold), before + 300);
    }
}

TEST_F(Storage, AtThePaceOfPlayASaveAskedForJustBeforeQuittingIsKept) {
    for (const bool local : {false, true}) {
        PlayAtThePaceOfPlay();
        if (local) {
            SaveLocally();
        }
        // Made outside any change, so the save below is the one thing that can carry this gold
        // over the restart.
        GainGold();
        const std::int64_t gold = Gold();
        server().StorageSave(&owner, [](const CallBack_Save&) {});
        // Follows with no frame in between, so the save has had no chance to be answered.
        Quit();
        EXPECT_FALSE(driver().SignIn());
        EXPECT_EQ(Gold(), gold) << local;
    }
}

// What is on its way to the disk when the game quits gets there; the answers go to no one.
TEST_F(Storage, TheWriterAnswersInOrderInLaterFramesAndFinishesItsWorkOnQuitting) {
    const SaveFile file("writer");
    std::vector<std::int64_t> answered;
    std::vector<RecordWriter::Done> left;
    {
        RecordWriter writer(services::Pace::WhenReady);
        const auto submit = [&](std::int64_t c, bool toFile) {
            // Every job gets its own copy, so setting c for a later one cannot alter a record that
            // is still waiting.
            auto record = std::make_shared<ServerData>(ServerManager::Get());
            record->c = c;
            RecordWriter::Job job{.record = record};
            if (toFile) {
                job.file = file;
                job.key = "record";
            }
            writer.Submit(std::move(job), [&answered](const RecordWriter::Done& done) {
                EXPECT_FALSE(done.problem);
                // Reads the counter back from the written text, which ties each answer to its own
                // record.
                answered.push_back(ServerData::FromJson(done.text).c);
            });
        };
        for (int c = 1; c <= 3; ++c) {
            submit(c, true);
        }
        EXPECT_TRUE(answered.empty());
        StepUntil([&] { return answered.size() == 3; });
        EXPECT_THAT(answered, ElementsAre(1, 2, 3));
        for (int c = 4; c <= 6; ++c) {
            // Jobs 4 and 5 go to the file, and 6 does not.
            submit(c, c != 6);
        }
        // Completes the waiting work and returns the unanswered results instead of calling back.
        left = writer.Finish();
    }
    // Gives a late answer the chance to appear; the count has to stay at 3.
    Step();
    EXPECT_EQ(answered.size(), 3);
    // Holds 5, the last job meant for the file, which shows that 4 was not written over it.
    EXPECT_EQ(ServerData::FromJson(file.Read("record").value()).c, 5);
    // Only the last was still to be sent anywhere.
    ASSERT_FALSE(left.empty());
    EXPECT_FALSE(left.back().forFile);
    EXPECT_EQ(ServerData::FromJson(left.back().text).c, 6);
}

TEST_F(Storage, AFailedChangeLeavesMemoryAndStorageAsTheyWere) {
    const std::string before = ServerData::ToJson(ServerManager::Get());
    // Memory is compared first. The faults are healed before the backend is asked, because that
    // read would run into them as well.
    const auto expectUnchanged = [&](const CallBack_Change& result) {
        EXPECT_FALSE(result.success);
        EXPECT_EQ(ServerData::ToJson(ServerManager::Get()), before);
        faults().Heal();
        EXPECT_EQ(ServerData::ToJson(OnBackend()), before);
    };
    // Fails after the gold has been added, so the half-made change has to be rolled back in
    // memory.
    const CallBack_Change thrown = Change([] {
        GainGold();
        Fail("half done");
    });
    EXPECT_TRUE(thrown.error);
    expectUnchanged(thrown);
    // A change needs both calls, so losing either one must fail it.
    for (const char* call : {"storage.read", "storage.write"}) {
        faults().Drop(call);
        expectUnchanged(Change(GainGold));
    }

    SaveLocally();
    ExpectError(ServerManager::UserUniqueID());
    // The folder is spoiled inside the change, so the record is already in use and it is the write
    // that fails.
    expectUnchanged(Change([] {
        GainGold();
        // A file in its folder's place keeps even the superuser from writing the record.
        std::filesystem::remove_all(LocalCopy().path().parent_path());
        std::ofstream(LocalCopy().path().parent_path()) << "in the way";
    }));
}

TEST_F(Storage, ASaveThatWasStoredButReportedAsFailedIsNotGrantedTwice) {
    const std::int64_t before = Gold();
    // The write is stored, but its answer is lost, so the game has to treat it as failed.
    faults().LoseAnswer("storage.write");
    EXPECT_FALSE(Change(GainGold).success);
    EXPECT_FALSE(Change(GainGold).success);
    faults().Heal();
    EXPECT_TRUE(Change(GainGold).success);
    // Takes the backend's copy, so the gold below is what was stored. Three attempts must come to
    // 100, not 200 or 300.
    EXPECT_TRUE(Load(true).success);
    EXPECT_EQ(Gold(), before + 100);
}

TEST_F(Storage, ErrorsAfterASaveNeitherUndoItNorStopTheQueue) {
    ExpectError("a screen's fault");
    EventManager::Add_Event<UEventType::ServerDataSaved>(&owner, [] { Fail("a screen's fault"); });
    std::vector<bool> answers;
    // Notes its result before failing, so the test can see that the save was reported as a
    // success.
    server().StorageChange(GainGold, &owner, [&](const CallBack_Change& result) {
        answers.push_back(result.success);
        Fail("a screen's fault");
    });
    EXPECT_TRUE(Change(GainGold).success);
    EXPECT_THAT(answers, ElementsAre(true));
    // Two changes on a counter of 1 give 3, so both are stored in spite of the errors in the
    // handler and the callback.
    EXPECT_EQ(OnBackend().c, 3);
}

TEST_F(Storage, WhatOneAccountAskedForNeverReachesTheNext) {
    const std::int64_t startingGold = Gold();
    Change(GainGold);
    std::vector<bool> answers;
    // Slows the reads, so both changes are still waiting when the account switches below.
    faults().Delay("storage.read", 2, 1);
    for (int i = 0; i < 2; ++i) {
        server().StorageChange(GainGold, &owner,
                               [&](const auto& result) { answers.push_back(result.success); });
    }
    services::Services::Get().secrets.Write("Guest", std::string(64, 'b'));
    EXPECT_TRUE(
        Await<bool>([&](auto done) { server().AccountGuestSignIn(&owner, done, [](const auto&) {}); }));

    // Nothing is loaded for the new account yet, so a save must fail rather than store the record
    // of the one before.
    EXPECT_FALSE(Await<CallBack_Save>([&](auto done) { server().StorageSave(&owner, done); }).success);
    // The waiting changes are answered with a failure, not silently dropped.
    EXPECT_THAT(answers, ElementsAre(false, false));
    EXPECT_TRUE(Load(true).newbie);
    // Neither the 100 already saved for the first account nor the two waiting changes show up
    // here.
    EXPECT_EQ(Gold(), startingGold);
}

}  // namespace
}  // namespace game
