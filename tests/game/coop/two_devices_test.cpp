// Two real game processes meet on a real server and play one co-op battle. The second device is this same
// test program, started again to play the partner's half; the two share nothing but the server and a folder
// of notes, and run at the pace of play, since two processes cannot share a virtual clock.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <chrono>
#include <fstream>
#include <ranges>
#include <sstream>
#include <thread>

#include "backend/raw_link.h"
#include "backend/secrets.h"
#include "driver/targets.h"
#include "engine/scene/world.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/coop_partner.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/coop/match_making.h"
#include "game/coop/netplay_data.h"
#include "game/coop/netplay_manager.h"
#include "game/coop/netplay_previews.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/player/game_result.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/towers/tower_manager.h"
#include "support/game_test.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kPartnerServer = "GLADEWARD_COOP_PARTNER_SERVER";
constexpr const char* kPartnerNotes = "GLADEWARD_COOP_PARTNER_NOTES";
// "random", or "code": join the room whose code the other device notes.
constexpr const char* kPartnerPlan = "GLADEWARD_COOP_PARTNER_PLAN";
constexpr Vec2 kTowerPlace{1, -3};
// Where the partner's finger drags a tower.
constexpr Vec2 kFinger{-2, -1};

std::string ReadFile(const fs::path& path) {
    return (std::ostringstream() << std::ifstream(path).rdbuf()).str();
}

void WriteNote(const fs::path& path, const std::string& text) {
    const fs::path partial = path.string() + ".part";
    std::ofstream(partial) << text;
    fs::rename(partial, path);
}

// A program of its own, with its standard error in a file.
class Process {
public:
    Process(std::vector<std::string> arguments, const fs::path& log,
            std::vector<std::string> environment = {}) {
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        for (char** variable = environ; *variable != nullptr; ++variable) {
            environment.emplace_back(*variable);
        }
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int failure = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) {
            throw std::runtime_error("cannot start " + arguments[0]);
        }
    }
    ~Process() { Kill(); }

    void Kill() {
        if (pid_ != 0) {
            kill(pid_, SIGKILL);
            waitpid(std::exchange(pid_, 0), nullptr, 0);
        }
    }

private:
    pid_t pid_ = 0;
};

fs::path Here() {
    return fs::canonical("/proc/self/exe");
}

std::string Layout() {
    std::vector<std::string> places;
    for (const Obstruction* block : MapManager::GetMap()->GetAllObstructions()) {
        const Vec2 place = block->node()->position();
        places.push_back(fmt::format("{:.3f},{:.3f}", place.x, place.y));
    }
    std::ranges::sort(places);
    return fmt::format("{}", fmt::join(places, " "));
}

// One of the two devices, at the pace of play, on the server that the test started.
class Device : public GameTest {
protected:
    void WaitReal(const std::function<bool()>& condition, std::chrono::seconds patience,
                  std::string_view what) {
        for (const auto deadline = std::chrono::steady_clock::now() + patience; !condition();) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error(fmt::format("waited {} s in vain for {}", patience.count(), what));
            }
            std::this_thread::sleep_for(16ms);
            Step();
        }
    }
    // Into a room, through the co-op popup, and on to the battle after five picks of its own.
    void MeetAndPick(const std::function<void()>& enter) {
        ASSERT_TRUE(driver().SignIn());
        Play("scene 00.Lobby; wait 0.5; popup Popup_MultiDungeon");
        enter();
        WaitReal([] { return SceneManager::sceneType() == SceneType::Loading_PvP; }, 120s, "the pick scene");
        for (const char* round : {"heroes", "towers", "towers", "weapons", "weapons"}) {
            const std::string choice = fmt::format("menu/{}/PickChoice#2", round);
            Step(2);
            WaitReal([&] { return IsVisible(choice); }, 10s, "the round");
            Play("tap " + choice);
        }
    }
    void EnterBattle() {
        WaitReal([] { return SceneManager::sceneType() == SceneType::InGame && GameManager::_gameStart; },
                 40s, "the battle");
    }
    std::string AwaitNote(const std::string& name) {
        WaitReal([&] { return fs::exists(notes / name); }, 40s, name);
        return ReadFile(notes / name);
    }

    const fs::path notes = [] {
        const char* given = std::getenv(kPartnerNotes);
        return given ? fs::path(given)
                     : fs::temp_directory_path() / ("gladeward coop " + std::to_string(getpid()));
    }();
};

// The partner's half. It runs only when the other device starts it.
class PartnerDevice : public Device {
protected:
    PartnerDevice() {
        if (const char* server = std::getenv(kPartnerServer)) {
            options.game.server = server;
            options.game.pace = services::Pace::WhenReady;
        }
    }
};

TEST_F(PartnerDevice, PlaysThePartnersHalf) {
    if (std::getenv(kPartnerServer) == nullptr) {
        GTEST_SKIP() << "played by TwoDevices";
    }
    const std::string plan = std::getenv(kPartnerPlan);
    MeetAndPick([&] {
        if (plan == "code") {
            const std::string code = AwaitNote("code");
            Play("tap _inputField; type " + code + "; tap join");
        } else {
            Play("tap random");
        }
    });
    EnterBattle();
    if (plan == "code") {
        std::vector<EndResult> ends;
        const Tracked listener;
        EventManager::Add_Event<UEventType::GameStateChanged>(&listener,
                                                              [&](GameState state, GameStateDetail detail) {
                                                                  if (state == GameState::End) {
                                                                      ends.push_back(detail.result);
                                                                  }
                                                              });
        // In the background, as a minimised game: nothing steps, but the link stays.
        World::NotifyPause(true);
        while (!fs::exists(notes / "saw_wait")) {
            std::this_thread::sleep_for(16ms);
        }
        World::NotifyPause(false);
        WaitReal([&] { return !ends.empty(); }, 40s, "the other's defeat");
        Wait(2);
        std::string names;
        for (const EndResult end : ends) {
            names += (names.empty() ? "" : " ") + std::string(EnumName(end));
        }
        WriteNote(notes / "partner_end", names);
        WaitReal([] { return false; }, 90s, "the end");
    }
    WriteNote(notes / "partner_layout", Layout());
    // A monster that walks, and then a tower held under the finger, until the other device has seen each.
    const Handle<Monster> walker = MonsterManager::SummonMonster(UnitType::Mon_Slime, 1e6f, 1, 0.3f, {2, 2});
    AwaitNote("saw_monster");
    if (walker && walker->IsActive()) {
        walker->SetHp(0.5f);
        walker->GetDamage({nullptr, 1});
    }
    InGameShop::AddTowerCard(UnitType::Tower_2);
    // The hero has grown by now, and chooses a buff first.
    WaitReal(
        [&] {
            const std::vector<Node*> choices = driver::FindVisible("buffCard");
            if (std::ranges::any_of(choices, [](const Node* choice) {
                    return driver::ReachablePoint(*choice).has_value();
                })) {
                Play("tap buffCard");
            }
            return !PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect);
        },
        20s, "the buffs chosen");
    Play(fmt::format("wait-for card; press card; move world:{},{} 0.3; wait 0.3", kFinger.x, kFinger.y));
    WriteNote(notes / "partner_dragging", "yes");
    AwaitNote("saw_drag");
    Play("release; wait 0.2");
    WaitReal([] { return TowerManager::FindTower(UnitType::Tower_2, kTowerPlace) != nullptr; }, 30s,
             "the partner's tower");
    WriteNote(notes / "partner_saw_tower", "yes");
    // Until it is killed, as a device that dies in the middle of the battle.
    WaitReal([] { return false; }, 90s, "the end");
}

class TwoDevices : public Device {
protected:
    void SetUp() override {
        fs::create_directories(notes);
        StartServers();
        if (urls_.empty()) {
            return;
        }
        options.game.server = urls_.front();
        options.game.pace = services::Pace::WhenReady;
        Device::SetUp();
    }
    void TearDown() override {
        if (!urls_.empty()) {
            Device::TearDown();
        }
        partner_.reset();
        servers_.clear();
        fs::remove_all(notes);
    }

    // One server on its own SQLite file.
    virtual void StartServers() { StartServer({"--database", (notes / "server.sqlite").string()}); }

    void StartServer(std::vector<std::string> arguments) {
        const fs::path log = notes / fmt::format("server{}.log", servers_.size());
        arguments.insert(arguments.begin(),
                         {(Here().parent_path() / "gladeward-server").string(), "--listen", "127.0.0.1:0"});
        servers_.push_back(std::make_unique<Process>(arguments, log));
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        std::string text;
        while ((text = ReadFile(log)).find("listening") == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("the server did not start: " + text);
            }
            std::this_thread::sleep_for(5ms);
        }
        urls_.push_back("http://127.0.0.1:" + std::to_string(std::stoi(text.substr(text.rfind(':') + 1))));
    }

    // The partner plays on the second server started, when there are more than one.
    void StartPartner(const std::string& plan) {
        partner_.emplace(
            std::vector<std::string>{Here().string(), "--gtest_filter=PartnerDevice.*"},
            notes / "partner.log",
            std::vector<std::string>{std::string(kPartnerServer) + "=" + urls_.at(urls_.size() > 1),
                                     std::string(kPartnerNotes) + "=" + notes.string(),
                                     std::string(kPartnerPlan) + "=" + plan});
    }
    std::string PartnerLog() { return "\nthe partner's log:\n" + ReadFile(notes / "partner.log"); }

    void MeetDefendAndLoseThePartner();
    void MeetByCodeAndEndBoth();
    // Once both devices are in the battle.
    virtual void DuringTheBattle() {}

    std::vector<std::string> urls_;
    std::vector<std::unique_ptr<Process>> servers_;
    std::optional<Process> partner_;
};

// Two servers on one PostgreSQL database, each device on its own.
class TwoDevicesOnTwoServers : public TwoDevices {
protected:
    void StartServers() override { StartOnOneDatabase(2); }

    void StartOnOneDatabase(int count) {
        const char* cluster = std::getenv("GLADEWARD_TEST_POSTGRES");
        if (cluster == nullptr) {
            GTEST_SKIP() << "needs the cluster of ./dev test";
        }
        // A schema of this test's own: a number that an earlier process had would find its players and rooms.
        const std::string schema = "coop_" + backend::RandomHex(8);
        PGconn* connection = PQconnectdb(cluster);
        PGresult* made = PQexec(connection, ("CREATE SCHEMA " + schema).c_str());
        const bool fresh = PQresultStatus(made) == PGRES_COMMAND_OK;
        const std::string fault = PQerrorMessage(connection);
        PQclear(made);
        PQfinish(connection);
        ASSERT_TRUE(fresh) << fault;
        const std::string database = std::string(cluster) + "&options=-csearch_path%3D" + schema;
        for (int server = 0; server < count; ++server) {
            StartServer({"--database", database});
        }
    }
};

// Three servers on one database: the devices meet on the first two, whichever of them the room is made on,
// while two players of the third play a room of their own. The third is killed in the middle of the battle:
// its room ends and the battle of the other two plays on.
class TwoDevicesOnThreeServers : public TwoDevicesOnTwoServers {
protected:
    void StartServers() override { StartOnOneDatabase(3); }

    void DuringTheBattle() override {
        const int port = std::stoi(urls_.at(2).substr(urls_.at(2).rfind(':') + 1));
        backend::test::RawLink host(port, backend::test::NewGuest(port));
        backend::test::RawLink guest(port, backend::test::NewGuest(port));
        host.Send({{"op", "create"}, {"code", "8300"}});
        ASSERT_TRUE(host.NextOf("room"));
        guest.Send({{"op", "join"}, {"code", "8300"}});
        ASSERT_TRUE(guest.NextOf("room"));
        servers_.at(2)->Kill();
        EXPECT_TRUE(host.Ends() && guest.Ends()) << "the killed server's room ends";
    }
};

TEST_F(TwoDevices, MeetPickDefendOneFieldAndALostPartnerEndsTheBattle) {
    MeetDefendAndLoseThePartner();
}

TEST_F(TwoDevicesOnTwoServers, MeetPickDefendOneFieldAndALostPartnerEndsTheBattle) {
    MeetDefendAndLoseThePartner();
}

TEST_F(TwoDevicesOnThreeServers, MeetAcrossServersAndPlayOnWhileAnotherServerIsKilled) {
    MeetDefendAndLoseThePartner();
}

void TwoDevices::MeetDefendAndLoseThePartner() {
    StartPartner("random");
    try {
        MeetAndPick([&] { Play("tap random"); });
        // Each sees the other's five picks.
        WaitReal([&] { return !IsVisible("other/oLoading") && !IsVisible("me/oLoading"); }, 20s,
                 "both picks");
        EnterBattle();
    } catch (const std::exception& fault) {
        FAIL() << fault.what() << PartnerLog();
    }
    EXPECT_NE(Layout(), "");
    EXPECT_EQ(AwaitNote("partner_layout"), Layout()) << "both enter the same obstruction layout";
    DuringTheBattle();
    EXPECT_THAT(NetplayManager::GetDict(), testing::SizeIs(2));
    // The partner's hero shows here as a figure, where the partner's hero stands.
    const auto partnersHero = [] {
        for (NetObject* object : MatchMaking::Current()->ObjectsOf(NetplayHeroPreview::kKind)) {
            if (!object->IsMine() && static_cast<NetplayPreview*>(object)->figure() != nullptr) {
                return static_cast<NetplayPreview*>(object)->figure();
            }
        }
        return static_cast<Node*>(nullptr);
    };
    WaitReal([&] { return partnersHero() != nullptr && partnersHero()->position().x < 100; }, 20s,
             "the partner's hero");

    // A monster of the partner's walks here, from frame to frame.
    const auto partnersFigure = [](const char* kind) -> Node* {
        for (NetObject* object : MatchMaking::Current()->ObjectsOf(kind)) {
            if (!object->IsMine() && static_cast<NetplayPreview*>(object)->figure() != nullptr) {
                return static_cast<NetplayPreview*>(object)->figure();
            }
        }
        return nullptr;
    };
    try {
        std::vector<Vec2> walked;
        WaitReal(
            [&] {
                const Node* figure = partnersFigure(NetplayMonPreview::kKind);
                if (figure != nullptr && std::abs(figure->position().x) < netplay::kFieldReach &&
                    (walked.empty() || walked.back() != figure->position())) {
                    walked.push_back(figure->position());
                }
                return walked.size() >= 4;
            },
            30s, "the partner's monster to walk");
        WriteNote(notes / "saw_monster", "yes");
        // The tower that the partner drags shows two units above the partner's finger.
        AwaitNote("partner_dragging");
        WaitReal(
            [&] {
                const Node* figure = partnersFigure(NetplayTowerPreview::kKind);
                return figure != nullptr && std::abs(figure->position().x - kFinger.x) < 0.05f &&
                       std::abs(figure->position().y - (kFinger.y + 2)) < 0.05f;
            },
            20s, "the partner's dragged tower under the finger");
        WriteNote(notes / "saw_drag", "yes");
    } catch (const std::exception& fault) {
        FAIL() << fault.what() << PartnerLog();
    }

    // A tower built here stands on the partner's field.
    Tower* tower = TowerManager::BuildTower(UnitType::Tower_2, kTowerPlace, 0);
    EventManager::Invoke_Event<UEventType::PlayerBuildTower>(*tower);
    EXPECT_EQ(AwaitNote("partner_saw_tower"), "yes");

    std::vector<EndResult> ends;
    const Tracked listener;
    EventManager::Add_Event<UEventType::GameStateChanged>(&listener,
                                                          [&](GameState state, GameStateDetail detail) {
                                                              if (state == GameState::End) {
                                                                  ends.push_back(detail.result);
                                                              }
                                                          });
    // Nothing that either game sent was dropped on the way.
    for (std::size_t server = 0; server < servers_.size(); ++server) {
        EXPECT_THAT(ReadFile(notes / fmt::format("server{}.log", server)),
                    testing::Not(testing::HasSubstr("dropped")));
    }
    EXPECT_THAT(ReadFile(notes / "partner.log"), testing::Not(testing::HasSubstr("Dropped")));
    const int played = ServerManager::Get().quest.p;
    partner_->Kill();
    WaitReal([] { return PopUpManager::IsPopupShowing(PopUpState::Popup_GameResult); }, 20s, "the result");
    EXPECT_EQ(ends, std::vector{EndResult::PartnerLeft});
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_OtherPlayerLeft"));
    EXPECT_EQ(TextOf("tDefeatReason"), Lan::Get("Str_OtherPlayerLeft"));
    // The co-op game tells the result who played the other half, whom its board entry names.
    const std::optional<RankData::Multi> partner = CoopPartner::Get();
    ASSERT_TRUE(partner.has_value());
    EXPECT_FALSE(partner->n.empty());

    // The result reaches the backend, once, on the way back to the lobby, which ends the session.
    Play("wait 1; tap oBtn_x1");
    WaitReal([] { return SceneManager::sceneType() == SceneType::Lobby && !GameResult::IsPending(); }, 30s,
             "the result handed in");
    Step(3);
    EXPECT_EQ(ServerManager::Get().quest.p, played + 1);
    EXPECT_EQ(MatchMaking::Current(), nullptr);
}

TEST_F(TwoDevices, MeetByCodeWaitForAPausedPartnerAndOneDefeatEndsBoth) {
    MeetByCodeAndEndBoth();
}

// The room is made on the first server and the partner types its code on the second, which can only send it
// there: a server lets nobody into another's room.
TEST_F(TwoDevicesOnThreeServers, MeetByCodeAcrossServersWaitForAPausedPartnerAndOneDefeatEndsBoth) {
    MeetByCodeAndEndBoth();
}

void TwoDevices::MeetByCodeAndEndBoth() {
    StartPartner("code");
    try {
        MeetAndPick([&] {
            Play("tap create");
            WaitReal([&] { return TextOf("Popup_CreateRoom/tCode").size() == 4; }, 10s, "the code");
            WriteNote(notes / "code", TextOf("Popup_CreateRoom/tCode"));
        });
        EnterBattle();
        WaitReal([] { return PopUpManager::IsPopupShowing(PopUpState::Popup_MultiGameWaitUser); }, 20s,
                 "the wait");
    } catch (const std::exception& fault) {
        FAIL() << fault.what() << PartnerLog();
    }
    EXPECT_THAT(TextOf("Popup_MultiGameWaitUser/tExplain"), testing::HasSubstr("2"));
    WriteNote(notes / "saw_wait", "yes");
    WaitReal([] { return !PopUpManager::IsPopupShowing(PopUpState::Popup_MultiGameWaitUser); }, 20s,
             "the partner's return");

    // This nexus falls: both battles end, once each.
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Defeat);
    EXPECT_EQ(AwaitNote("partner_end"), "DefeatByOther") << PartnerLog();
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GameResult));
}

}  // namespace
}  // namespace game
