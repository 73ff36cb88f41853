// Measures the game where a player would feel it and prints one "name value" line for each figure, on the
// optimised build. It judges nothing: a noisy machine must not fail a build, so the figures are for people.

#include <sys/resource.h>
#include <unistd.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "bench/chat.h"
#include "bench/coop.h"
#include "bench/field.h"
#include "bench/guild_search.h"
#include "bench/server.h"
#include "driver/battle.h"
#include "driver/driver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"
#include "game/app/command_line.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/grid/tile_walk.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/nexus.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/etc.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"
#include "game/player/player_types.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"
#include "game/towers/tower_manager.h"
#include "game/transactions/api.h"
#include "services/services.h"

namespace bench {
namespace {

using namespace game;
using Clock = std::chrono::steady_clock;

constexpr int kTowers = 40;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Print(std::string_view name, double value) {
    std::cout << fmt::format("{} {:.3g}\n", name, value) << std::flush;
}

double PeakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

struct Frames {
    std::vector<double> ms;

    double Mean() const {
        return std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    }
    double P99() const {
        std::vector<double> sorted = ms;
        std::ranges::sort(sorted);
        return sorted.at(sorted.size() * 99 / 100);
    }
};

// The game's heaviest ordinary moment: the top speed, a hero with three pets, forty towers of every kind
// firing, damage numbers on, and a field full of monsters that do not die, coming in from four sides.
class HeavyBattle {
public:
    explicit HeavyBattle(driver::Driver& driver) : driver_(driver) {}

    void Start() {
        LocalSaving::GetEtc().speed = BattleSpeed::x3;
        LocalSaving::GetOption().dmgTxt = true;
        OutGameData loadout;
        loadout.Init();
        driver::BattleChoice::Of(MapType::Rank_4Way, 0).Apply(loadout);
        StartAtOnce(loadout.mapID);
        loadout.l_pets.clear();
        for (const UnitType pet : {UnitType::Pet_1, UnitType::Pet_6, UnitType::Pet_11}) {
            loadout.l_pets.emplace_back().Init(pet, PetGrade::Mystery);
        }
        driver_.StartBattle(std::move(loadout));
        // The waves would end the battle or offer cards, which stop the clock; the bench brings its own
        // monsters, and those that reach the crystal give way to new ones.
        MapManager::instance()->SetEnabled(false);
        driver_.WaitUntil([] { return GameManager::_gameStart; }, 10, "the battle to start");
        QuietField();
        BuildTowers();
    }

    // Keeps this many monsters on the field, walking from the gate.
    void Fill(int monsters) {
        static constexpr std::array kKinds{UnitType::Mon_Slime,  UnitType::Mon_Goblin, UnitType::Mon_Skeleton,
                                           UnitType::Mon_Beetle, UnitType::Mon_Boar,   UnitType::Mon_Bat};
        Map& map = *MapManager::GetMap();
        for (Monster* monster : std::vector(MonsterManager::GetMonsters())) {
            if (monster->GetPos().Length() < 2) {
                monster->MyDestroyed();
            }
        }
        for (int count = static_cast<int>(MonsterManager::GetMonsters().size()); count < monsters; ++count) {
            const UnitType kind = kKinds.at(static_cast<size_t>(count) % kKinds.size());
            MonsterManager::SummonMonster(kind, 1e12f, 0, 1, map.GetRandSummonPos());
        }
    }

    Frames Measure(int monsters, int frames) {
        if (AssetManager::GetGameResult()) {
            Fail("the heavy battle has ended");
        }
        Frames result;
        for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
            Fill(monsters);
            const Clock::time_point start = Clock::now();
            driver_.app().Step(driver::Driver::kFrame);
            drawCalls_ = static_cast<int>(driver_.app().BuildDrawList().batches().size());
            if (frame >= kWarmUpFrames) {
                result.ms.push_back(MillisecondsSince(start));
            }
            driver_.CheckLog();
        }
        return result;
    }

    int drawCalls() const { return drawCalls_; }

private:
    // Every kind in turn, on the even points of the square field, where each leaves the monsters a way in.
    void BuildTowers() {
        driver_.Step();
        const TileManager& field = TileManager::Get();
        int built = 0;
        for (int y = field.size_y / 2 - 2; y >= -field.size_y / 2 + 2 && built < kTowers; y -= 2) {
            for (int x = -field.size_x / 2 + 2; x <= field.size_x / 2 - 2 && built < kTowers; x += 2) {
                const Vec2 point{static_cast<float>(x), static_cast<float>(y)};
                const std::vector<TileWalk*> cells = TileManager::GetBlockTiles(point);
                if (point.Length() < 4 || cells.size() != 4 ||
                    !std::ranges::all_of(cells, [](TileWalk* cell) { return cell->IsEmpty(); }) ||
                    !TileManager::CheckIsRouteAvailable(cells)) {
                    continue;
                }
                const auto kind = static_cast<UnitType>(ToInt(UnitType::Tower_1) + built % 38);
                TowerManager::BuildTower(kind, point, 1);
                ++built;
                driver_.Step();
            }
        }
        if (built < kTowers) {
            Fail("only {} towers fit on the field", built);
        }
    }

    driver::Driver& driver_;
    int drawCalls_ = 0;
};

// A world of Box2D alone, with as many bodies as the battle has, stepped as often per frame.
double BarePhysicsMs(int bodies, int obstacles, int frames) {
    constexpr float kStep = 0.02f;
    constexpr int kStepsPerFrame = 2;  // at the top speed a frame is worth two of the game's physics steps
    b2World world({0, 0});
    world.SetAllowSleeping(false);
    Random random(7);
    b2CircleShape circle;
    circle.m_radius = 0.35f;
    std::vector<b2Body*> moving;
    moving.reserve(static_cast<size_t>(bodies));
    for (int i = 0; i < bodies; ++i) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position.Set(random.Range(-6.5f, 6.5f), random.Range(-8.5f, 8.5f));
        definition.fixedRotation = true;
        b2Body* body = world.CreateBody(&definition);
        body->CreateFixture(&circle, 1);
        moving.push_back(body);
    }
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < obstacles; ++i) {
        b2BodyDef definition;
        // Rows of thirteen, two apart.
        const int row = i / 13;
        definition.position.Set(static_cast<float>(i % 13) - 6, static_cast<float>(row * 2 - 6));
        world.CreateBody(&definition)->CreateFixture(&box, 0);
    }
    Frames result;
    for (int frame = 0; frame < frames; ++frame) {
        const Clock::time_point start = Clock::now();
        for (b2Body* body : moving) {
            const b2Vec2 at = body->GetPosition();
            body->SetLinearVelocity({-at.x * 0.1f, at.y > -8 ? -1.0f : 16.0f});
        }
        for (int step = 0; step < kStepsPerFrame; ++step) {
            world.Step(kStep, 4, 2);
        }
        result.ms.push_back(MillisecondsSince(start));
    }
    return result.Mean();
}

void MeasureBattle(driver::Driver& driver, const std::string& shot) {
    HeavyBattle battle(driver);
    battle.Start();
    const Frames few = battle.Measure(150, kMeasuredFrames);
    const Frames usual = battle.Measure(300, kMeasuredFrames);
    const int drawCalls = battle.drawCalls();
    const auto bodies = static_cast<int>(World::Root()->AllInChildren<Body>(false).size());
    std::cout << fmt::format("battle_monsters {}\nbattle_towers {}\nbattle_bodies {}\n",
                             MonsterManager::GetMonsters().size(), TowerManager::GetTowerCnt(), bodies);
    if (!shot.empty()) {
        driver.Shot(shot);
    }
    const Frames many = battle.Measure(600, kMeasuredFrames);
    Print("battle_frame_ms", usual.Mean());
    Print("battle_frame_p99_ms", usual.P99());
    Print("battle_vs_physics", usual.Mean() / BarePhysicsMs(bodies, kTowers, kMeasuredFrames));
    Print("battle_growth", many.Mean() / few.Mean());
    Print("battle_draw_calls", drawCalls);
}

// On the long shaft, where the route is longest.
void MeasureRouteCheck(driver::Driver& driver) {
    OutGameData loadout;
    loadout.Init();
    driver::BattleChoice::Of(MapType::Gold_2, 0).Apply(loadout);
    driver.StartBattle(std::move(loadout));
    MapManager::instance()->SetEnabled(false);
    const std::vector<TileWalk*> empty = TileManager::GetEmptyTiles();
    constexpr int kChecks = 2000;
    const Clock::time_point start = Clock::now();
    int open = 0;
    for (int check = 0; check < kChecks; ++check) {
        open += TileManager::CheckIsRouteAvailable({empty.at(static_cast<size_t>(check) % empty.size())});
    }
    Print("route_check_ms", MillisecondsSince(start) / kChecks);
    if (open == 0) {
        Fail("no cell of the shaft leaves the route open");
    }
}

// Each popup's first opening in the lobby, up to its first picture. Popups that need more than the lobby
// to show are skipped and counted.
void MeasurePopups(driver::Driver& driver) {
    double slowest = 0;
    std::string slowestName;
    int skipped = 0;
    for (const PopUpState state : EnumValues<PopUpState>()) {
        if (state == PopUpState::None || !PopUpManager::IsAvailable(state)) {
            continue;
        }
        const Clock::time_point start = Clock::now();
        try {
            PopUpManager::ShowPopUp(state);
            driver.app().Step(driver::Driver::kFrame);
            driver.app().BuildDrawList();
            driver.CheckLog();
        } catch (const std::exception&) {
            ++skipped;
            continue;
        }
        const double ms = MillisecondsSince(start);
        if (ms > slowest) {
            slowest = ms;
            slowestName = EnumName(state);
        }
        PopUpManager::HideAll();
        driver.Wait(0.5f);
    }
    Print("popup_open_ms", slowest);
    std::cout << "popup_slowest " << slowestName << "\npopups_skipped " << skipped << std::endl;
}

// The memory in use now, which unlike the peak can also fall.
double ResidentMb() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// Short battles one after another, back to the lobby each time: what stays behind after each grows the
// memory. The fifth battle is the measure, once the caches have filled.
void MeasureBattleMemory(driver::Driver& driver) {
    constexpr int kFirst = 5;
    constexpr int kLast = 50;
    double afterFirst = 0;
    for (int battle = 1; battle <= kLast; ++battle) {
        OutGameData loadout;
        loadout.Init();
        driver::BattleChoice::Of(MapType::Stage_1, battle % 10).Apply(loadout);
        StartAtOnce(loadout.mapID);
        driver.StartBattle(std::move(loadout));
        driver.Wait(20);
        PopUpManager::HideAll();
        driver.LoadScene("00.Lobby");
        driver.Wait(1);
        if (battle == kFirst) {
            afterFirst = ResidentMb();
        }
    }
    Print("battle_memory_growth", ResidentMb() / afterFirst);
}

// Signs in again over services that answer at the pace of play, where no frame waits for an answer. A
// scripted run waits in each frame for the answers due, and would count the time of the backend and the
// disk as the main thread's.
void PlayAtThePaceOfPlay(driver::Driver& driver) {
    World::Clear();
    services::Services::Start({.scripted = true, .pace = services::Pace::WhenReady});
    driver.SignIn();
    driver.LoadScene("00.Lobby");
    const Clock::time_point start = Clock::now();
    driver.WaitUntil([&] { return Clock::now() - start > std::chrono::seconds(2); }, 10, "the lobby");
}

// A record whose storages are full, and the main thread's time for one transaction on it: the call, and the
// frames until its answer, beyond what those frames cost without it. It runs at the pace of play, where the
// backend and the disk work on threads of their own and no frame waits for them; the frames come 2 ms
// apart, to give those threads the time that a frame of play leaves them.
void MeasureTransaction(driver::Driver& driver) {
    PlayAtThePaceOfPlay(driver);
    ItemData& items = ItemData::info();
    for (int i = 0; items.GetStorageLeft() > 0; ++i) {
        items.AddItem(
            ItemData::Item(i % 2 == 0 ? ItemType::Sword : ItemType::Bow, ItemGrade::Epic, 10 + i % 20));
    }
    PetData& pets = PetData::info();
    for (int i = 0; std::ssize(pets.l_p) < std::max(pets.s, 1); ++i) {
        pets.AddPet(PetData::Pet().Init(UnitType{ToInt(UnitType::Pet_1) + i % 26}, PetGrade::Epic));
    }
    // Transactions load the record afresh, so the full one must be saved first.
    const Tracked saver;
    std::optional<bool> saved;
    ServerManager::instance().StorageSave(
        &saver, [&saved](const CallBack_Save& save) { saved = save.success; }, /*server=*/true);
    driver.WaitUntil([&saved] { return saved.has_value(); }, 10, "the full record to be saved");
    if (!*saved) {
        Fail("the full record could not be saved");
    }
    const auto frameMs = [&driver] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const Clock::time_point start = Clock::now();
        driver.Step();
        return MillisecondsSince(start);
    };
    constexpr int kRounds = 20;
    constexpr int kIdleFrames = 200;
    double idle = 0;
    for (int frame = 0; frame < kIdleFrames; ++frame) {
        idle += frameMs() / kIdleFrames;
    }
    const UnitType hero = HeroData::info().l_h.front().t;
    double total = 0;
    int frames = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Tracked owner;
        bool answered = false;
        const Clock::time_point start = Clock::now();
        API::HeroLvUp(hero, ApiListener(&owner, [&answered](const ApiCallBack&) { answered = true; }));
        double spent = MillisecondsSince(start);
        int frame = 0;
        while (!answered) {
            if (++frame > 600) {
                Fail("a transaction went unanswered");
            }
            spent += frameMs() - idle;
        }
        frames += frame;
        total += spent;
    }
    Print("transaction_ms", total / kRounds);
    // The record has been loaded again by now.
    std::cout << fmt::format(
        "transaction_frames {:.3g}\ntransaction_record_items {}\ntransaction_record_pets {}\n",
        static_cast<double>(frames) / kRounds, ItemData::info().l_i.size() + ItemData::info().l_lamp.size(),
        PetData::info().l_p.size());
    // Back to the scripted pace, for the measures after this one.
    World::Clear();
    services::Services::Start({.scripted = true});
    driver.Run("sign-in; scene 00.Lobby; wait 2");
}

// Runs this program again up to the first frame of the title, and times it from outside.
void MeasureStart(const char* program) {
    const Clock::time_point start = Clock::now();
    FILE* child = popen(fmt::format("'{}' --first-frame", program).c_str(), "r");
    std::array<char, 64> line{};
    const bool ready =
        child && fgets(line.data(), line.size(), child) && std::string_view(line.data()) == "ready\n";
    const double ms = MillisecondsSince(start);
    if (!child || pclose(child) != 0 || !ready) {
        Fail("the game did not reach its first frame");
    }
    Print("start_ms", ms);
}

int FirstFrame() {
    driver::Driver::Options options;
    driver::Driver driver(options);
    driver.Start();
    driver.app().BuildDrawList();
    std::cout << "ready\n" << std::flush;
    return 0;
}

int Run(int count, char** arguments) {
    CommandLine commandLine(count, arguments);
    if (commandLine.TakeFlag("--first-frame")) {
        return FirstFrame();
    }
    // A picture of the heavy battle, to see that it is what it claims.
    const std::string shot = commandLine.TakeValue("--shot").value_or("");
    // One part alone, for a profiler: start, popups, transaction, battle, route, memory, server, chat or
    // coop.
    const std::string only = commandLine.TakeValue("--only").value_or("");
    const auto wanted = [&only](std::string_view part) { return only.empty() || only == part; };
    if (wanted("start")) {
        MeasureStart(arguments[0]);
    }
    driver::Driver::Options options;
    options.scene = "none";
    driver::Driver driver(options);
    driver.Start();
    driver.Run("sign-in; scene 00.Lobby; wait 2");
    if (wanted("popups")) {
        MeasurePopups(driver);
    }
    if (wanted("transaction")) {
        MeasureTransaction(driver);
    }
    if (wanted("battle")) {
        MeasureBattle(driver, shot);
    }
    if (wanted("route")) {
        MeasureRouteCheck(driver);
    }
    if (wanted("memory")) {
        MeasureBattleMemory(driver);
    }
    // Before the server's figures, whose clients and records are no part of the game's memory.
    Print("peak_memory_mb", PeakMemoryMb());
    if (wanted("server")) {
        MeasureServer();
        MeasureGuildSearch();
    }
    if (wanted("chat")) {
        MeasureChat(driver);
    }
    if (wanted("coop")) {
        MeasureCoop();
    }
    return 0;
}

}  // namespace
}  // namespace bench

int main(int count, char** arguments) {
    try {
        return bench::Run(count, arguments);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
