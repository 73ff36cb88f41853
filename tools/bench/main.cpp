// Measures the game where a player would feel it and prints one "name value" line for each figure, on the
// optimised build. It judges nothing: a noisy machine must not fail a build, so the figures are for people.

#include <sys/resource.h>
#include <unistd.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "bench/ability_pan.h"
#include "bench/bare_physics.h"
#include "bench/chat.h"
#include "bench/coop.h"
#include "bench/field.h"
#include "bench/fill.h"
#include "bench/guild_search.h"
#include "bench/server.h"
#include "bench/window.h"
#include "driver/battle.h"
#include "driver/driver.h"
#include "driver/targets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/core/workers.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"
#include "game/app/command_line.h"
#include "game/battle/control/battle_manager.h"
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
#include "game/catalogue/player_types.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/lobby/startup/title.h"
#include "game/player/etc.h"
#include "game/player/game_result.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"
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

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Print(std::string_view name, double value) {
    std::cout << fmt::format("{} {:.4g}\n", name, value) << std::flush;
}

// The folder of the build's programs, where this one is.
std::filesystem::path Programs() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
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

// One count of monsters in the heavy battle.
struct Sample {
    int monsters = 0;
    Frames frames;
    // The part of each frame that built the draw list, the rest being the world's step.
    Frames lists;
    // The physics steps, each timed alone, and how many the frames took.
    double stepMs = 0;
    int64_t steps = 0;
    // Of the last frame.
    int drawCalls = 0;
    int vertices = 0;
    double fillRatio = 0;

    double StepsPerFrame() const {
        return static_cast<double>(steps) / static_cast<double>(frames.ms.size());
    }
};

// The game's heaviest ordinary moment: the top speed, a hero with three pets, forty towers of every kind
// firing, damage numbers on, and a field full of monsters that do not die, coming in from four sides.
class HeavyBattle {
public:
    explicit HeavyBattle(driver::Driver& driver) : driver_(driver) {}

    void Start() {
        // The same battle whatever the bench measured before it: the lobby and the popups roll the game's
        // dice too, and where the monsters come in changes how much they push and cover one another.
        engine::Random::Shared() = engine::Random(kSeed);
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

    // Frames with this many monsters, after a warm-up; a frame is the world's step and the building of the
    // draw list.
    Sample Measure(int monsters, int frames) {
        if (GameResult::Pending()) {
            Fail("the heavy battle has ended");
        }
        Sample result;
        result.monsters = monsters;
        engine::Physics::Cost before;
        for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
            Fill(monsters);
            if (frame == kWarmUpFrames) {
                before = engine::Physics::StepCost();
            }
            const Clock::time_point start = Clock::now();
            driver_.app().Step(driver::Driver::kFrame);
            const Clock::time_point stepped = Clock::now();
            const engine::DrawList& list = driver_.app().BuildDrawList();
            if (frame >= kWarmUpFrames) {
                result.frames.ms.push_back(MillisecondsSince(start));
                result.lists.ms.push_back(MillisecondsSince(stepped));
            }
            if (frame + 1 == kWarmUpFrames + frames) {
                result.drawCalls = static_cast<int>(list.batches().size());
                result.vertices = static_cast<int>(list.vertices().size());
                result.fillRatio = FillRatio(list);
            }
            driver_.CheckLog();
        }
        const engine::Physics::Cost& after = engine::Physics::StepCost();
        result.steps = after.steps - before.steps;
        result.stepMs = (after.seconds - before.seconds) * 1000 / static_cast<double>(result.steps);
        return result;
    }

    // What the game asks of Box2D in this many more frames with this many monsters, played as those that
    // are measured, for a bare world to do the same. The recording costs time of its own, so these frames
    // are not timed.
    std::unique_ptr<StepRecording> Record(int monsters, int frames) {
        auto recording = std::make_unique<StepRecording>();
        for (int frame = 0; frame < frames; ++frame) {
            Fill(monsters);
            driver_.app().Step(driver::Driver::kFrame);
            recording->EndFrame();
            driver_.CheckLog();
        }
        recording->Stop();
        return recording;
    }

private:
    static constexpr int64_t kSeed = 1;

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
};

// The bare world's frames and steps over a recording of the battle, after its first frames to warm up, and
// the touching pairs a step over all of it, counted in a replay of its own (Box2D does the same again).
struct BareCost {
    int bodies = 0;
    double frameMs = 0;
    double stepMs = 0;
    double touchingPerStep = 0;
};

BareCost MeasureBare(const StepRecording& recording) {
    BareCost cost;
    {
        BarePhysics counted(recording, true);
        while (!counted.finished()) {
            counted.Frame();
        }
        cost.touchingPerStep = counted.touchingPerStep();
    }
    BarePhysics bare(recording, false);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        bare.Frame();
    }
    cost.bodies = bare.bodies();
    const double stepSeconds = bare.stepSeconds();
    const int64_t steps = bare.steps();
    const Clock::time_point start = Clock::now();
    int frames = 0;
    for (; !bare.finished(); ++frames) {
        bare.Frame();
    }
    cost.frameMs = MillisecondsSince(start) / frames;
    cost.stepMs = (bare.stepSeconds() - stepSeconds) * 1000 / static_cast<double>(bare.steps() - steps);
    return cost;
}

// The machine's load over the last minute, which the times follow: other work takes cores and caches.
double MachineLoad() {
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

// The exponent k of the power law ms = c * N^k that fits the samples best, in logarithms.
double GrowthExponent(const std::vector<std::pair<double, double>>& samples) {
    double meanX = 0;
    double meanY = 0;
    for (const auto& [n, ms] : samples) {
        meanX += std::log(n) / static_cast<double>(samples.size());
        meanY += std::log(ms) / static_cast<double>(samples.size());
    }
    double covariance = 0;
    double variance = 0;
    for (const auto& [n, ms] : samples) {
        covariance += (std::log(n) - meanX) * (std::log(ms) - meanY);
        variance += (std::log(n) - meanX) * (std::log(n) - meanX);
    }
    return covariance / variance;
}

// The counts of monsters of the growth curve, with the frames measured at each: fewer where frames are long.
constexpr std::array<std::pair<int, int>, 4> kCurve{{{100, 600}, {300, 600}, {1000, 300}, {3000, 120}}};
constexpr int kUsualMonsters = 300;
// The largest crowd of the curve, which the window must still play smoothly, if slower.
constexpr int kCrowd = 3000;

void MeasureBattle(driver::Driver& driver, const std::string& shot) {
    HeavyBattle battle(driver);
    battle.Start();
    const double loadBefore = MachineLoad();
    std::vector<Sample> curve;
    std::optional<BareCost> bare;
    double battleTouching = 0;
    for (const auto& [monsters, frames] : kCurve) {
        curve.push_back(battle.Measure(monsters, frames));
        if (monsters != kUsualMonsters) {
            continue;
        }
        const auto bodies = static_cast<int>(World::Root()->AllInChildren<Body>(false).size());
        std::cout << fmt::format("battle_monsters {}\nbattle_towers {}\nbattle_bodies {}\n",
                                 MonsterManager::GetMonsters().size(), TowerManager::GetTowerCnt(), bodies);
        if (!shot.empty()) {
            driver.Shot(shot);
        }
        const std::unique_ptr<StepRecording> recording = battle.Record(monsters, kWarmUpFrames + frames);
        battleTouching = recording->touchingPerStep();
        bare = MeasureBare(*recording);
    }
    std::cout << fmt::format("battle_load {:.3g} {:.3g}\n", loadBefore, MachineLoad());
    const Sample& usual = *std::ranges::find(curve, kUsualMonsters, &Sample::monsters);
    Print("battle_frame_ms", usual.frames.Mean());
    Print("battle_frame_p99_ms", usual.frames.P99());
    Print("battle_step_ms", usual.stepMs);
    Print("battle_steps_per_frame", usual.StepsPerFrame());
    Print("battle_contacts_per_step", battleTouching);
    std::cout << "bare_physics_bodies " << bare->bodies << '\n';
    Print("bare_physics_frame_ms", bare->frameMs);
    Print("bare_physics_step_ms", bare->stepMs);
    Print("bare_physics_contacts_per_step", bare->touchingPerStep);
    Print("battle_vs_physics_step", usual.stepMs / bare->stepMs);
    Print("battle_vs_physics_frame", usual.frames.Mean() / bare->frameMs);
    std::vector<std::pair<double, double>> frames;
    std::vector<std::pair<double, double>> steps;
    std::string monsters;
    std::string frameCurve;
    std::string stepCurve;
    std::string listCurve;
    for (const Sample& sample : curve) {
        frames.emplace_back(sample.monsters, sample.frames.Mean());
        steps.emplace_back(sample.monsters, sample.stepMs);
        monsters += fmt::format(" {}", sample.monsters);
        frameCurve += fmt::format(" {:.3g}", sample.frames.Mean());
        stepCurve += fmt::format(" {:.3g}", sample.stepMs);
        listCurve += fmt::format(" {:.3g}", sample.lists.Mean());
    }
    std::cout << "battle_growth_monsters" << monsters << "\nbattle_growth_frame_ms" << frameCurve
              << "\nbattle_growth_step_ms" << stepCurve << "\nbattle_growth_list_ms" << listCurve << '\n';
    Print("battle_growth_exponent", GrowthExponent(frames));
    Print("battle_growth_step_exponent", GrowthExponent(steps));
    Print("battle_draw_calls", usual.drawCalls);
    Print("battle_vertices", usual.vertices);
    Print("fill_ratio_battle", usual.fillRatio);
}

// Where the fill of the frame on show goes, and whether what its list leaves out could show.
void BreakDownFill(std::string_view scene, driver::Driver& driver) {
    const std::uint32_t generation = driver.app().BuildDrawList().atlas().generation();
    engine::DrawList::SetLeavingOut(false);
    const engine::DrawList whole = driver.app().BuildDrawList();
    engine::DrawList::SetLeavingOut(true);
    const engine::DrawList& list = driver.app().BuildDrawList();
    if (list.atlas().generation() != generation) {
        Fail("the atlas was packed afresh while the {} was drawn again", scene);
    }
    PrintFillBreakdown(scene, list);
    PrintShownLeftOut(scene, whole, list);
}

// Where the fill of the heavy battle goes, at the usual count of monsters, in the frame that
// `fill_ratio_battle` counts: the same frames come before it.
void BreakDownBattleFill(driver::Driver& driver) {
    HeavyBattle battle(driver);
    battle.Start();
    Sample sample;
    for (const auto& [monsters, frames] : kCurve) {
        sample = battle.Measure(monsters, frames);
        if (monsters == kUsualMonsters) {
            break;
        }
    }
    Print("fill_ratio_battle", sample.fillRatio);
    BreakDownFill("battle", driver);
}

// The heavy battle in a real window, drawn by the real renderer (on the bench's own virtual display when
// there is none), at the app's own pacing, in a process of its own. Its frame rate is the median over
// stretches of a second and a quarter, as a player would see it hold or drop. Its lines are named
// `prefix`_figure, with `suffix` after each.
void MeasureWindowedBattle(std::string_view prefix, std::string_view suffix, int width, int height,
                           int monsters) {
    static constexpr std::chrono::duration<double> kWarmUp{2.0};
    static constexpr std::chrono::duration<double> kStretch{1.25};
    static constexpr int kStretches = 8;
    const SharedDisplay display;
    InProcessOfItsOwn("the heavy battle in a window", [&] {
        driver::Driver::Options options;
        options.scene = "none";
        driver::Driver driver(options);
        driver.Start();
        driver.Run("sign-in; scene 00.Lobby; wait 2");
        HeavyBattle battle(driver);
        battle.Start();
        WindowedLoop loop(width, height);
        const auto line = [&](std::string_view figure) {
            return fmt::format("{}_{}{}", prefix, figure, suffix);
        };
        std::cout << line("renderer") << ' ' << loop.Renderer() << '\n';
        const auto fill = [&battle, monsters](double) { battle.Fill(monsters); };
        loop.Play(driver, kWarmUp, fill);
        std::vector<double> framesPerSecond;
        WindowedLoop::Run all;
        for (int stretch = 0; stretch < kStretches; ++stretch) {
            const WindowedLoop::Run run = loop.Play(driver, kStretch, fill);
            framesPerSecond.push_back(run.FramesPerSecond());
            all.Add(run);
        }
        if (GameResult::Pending()) {
            Fail("the heavy battle ended in its window");
        }
        std::cout
            << fmt::format(
                   "{} {}\n{} {:.3g}\n{} {:.3g}\n{} {:.3g} {:.3g}\n{} {:.3g} {:.3g} {:.3g}\n{} {:.3g}\n",
                   line("monsters"), MonsterManager::GetMonsters().size(), line("fps"),
                   Median(framesPerSecond), line("fps_lowest"), std::ranges::min(framesPerSecond),
                   line("frame_ms"), Median(all.workMs), P99(all.workMs), line("step_list_picture_ms"),
                   Median(all.stepMs), Median(all.listMs), Median(all.pictureMs), line("game_speed"),
                   all.GameSpeed())
            << fmt::format("{} {:.3g}\n{} {:.3g}\n{} {:.3g}\n", line("steps_per_frame"),
                           static_cast<double>(all.steps) / all.frames, line("renderer_cpu_ms"),
                           all.OthersCpuMsPerFrame(), line("device_ms"), all.DeviceMsPerFrame())
            << std::flush;
    });
}

// Instructions, which unlike wall time a busy machine does not change: the battle's frames and steps and the
// bare world's at 300 monsters, counted by callgrind in a run of this program of their own (`--counted`).
// Each counted frame is a call of its own, which callgrind's counting follows in and out.
[[gnu::noinline]] void CountedBattleFrame(driver::Driver& driver) {
    driver.app().Step(driver::Driver::kFrame);
    driver.app().BuildDrawList();
}

[[gnu::noinline]] void CountedBareFrame(BarePhysics& bare) {
    bare.Frame();
}

constexpr int kCountedFrames = 120;

// Under callgrind: plays the frames to count, and says how many steps they took. The frame's work runs on
// one thread here: callgrind counts a worker's instructions outside the counted call, and a count of all
// the work is what the figure is for. The battle's Box2D steps are recorded from the first frame of the
// warm-up, the recording left out of the count, so that the bare world, warmed up over the same frames,
// counts the very steps that the battle's counted frames took.
void PlayCounted(driver::Driver& driver, int monsters) {
    engine::Workers::SetThreads(1);
    HeavyBattle battle(driver);
    battle.Start();
    auto recording = std::make_unique<StepRecording>();
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        battle.Fill(monsters);
        driver.app().Step(driver::Driver::kFrame);
        driver.app().BuildDrawList();
        recording->EndFrame();
    }
    const int64_t before = engine::Physics::StepCost().steps;
    recording->SetUncounted(true);
    for (int frame = 0; frame < kCountedFrames; ++frame) {
        battle.Fill(monsters);
        CountedBattleFrame(driver);
        recording->EndFrame();
    }
    recording->Stop();
    const int64_t steps = engine::Physics::StepCost().steps - before;
    BarePhysics bare(*recording, false);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        bare.Frame();
    }
    const int64_t bareBefore = bare.steps();
    for (int frame = 0; frame < kCountedFrames; ++frame) {
        CountedBareFrame(bare);
    }
    std::cout << fmt::format("steps {} {}\n", steps, bare.steps() - bareBefore) << std::flush;
}

// The inclusive instructions of the first function whose name holds `name`, from callgrind's annotation.
double InclusiveInstructions(const std::string& annotation, std::string_view name) {
    std::istringstream lines(annotation);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(name) == std::string::npos) {
            continue;
        }
        std::string digits;
        for (const char c : line.substr(0, line.find_first_of("(/[", line.find_first_not_of(' ')))) {
            if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
                digits += c;
            }
        }
        if (!digits.empty()) {
            return std::stod(digits);
        }
    }
    Fail("callgrind counted nothing for {}", name);
}

std::string Output(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        Fail("cannot run {}", command);
    }
    std::string output;
    std::array<char, 4096> bytes{};
    while (const size_t read = fread(bytes.data(), 1, bytes.size(), pipe)) {
        output.append(bytes.data(), read);
    }
    if (pclose(pipe) != 0) {
        Fail("{} failed", command);
    }
    return output;
}

void MeasureInstructions() {
    const std::filesystem::path counts =
        std::filesystem::temp_directory_path() / fmt::format("gladeward-bench-{}.callgrind", getpid());
    const std::string steps = Output(fmt::format(
        "valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*CountedBattleFrame*' "
        "--toggle-collect='*CountedBareFrame*' --toggle-collect='*StepRecording::RecordUncounted*' "
        "--callgrind-out-file='{}' '{}' --counted 2>/dev/null",
        counts.string(), (Programs() / "gladeward-bench").string()));
    const std::string annotation =
        Output(fmt::format("callgrind_annotate --inclusive=yes --threshold=100 '{}'", counts.string()));
    std::filesystem::remove(counts);
    int64_t battleSteps = 0;
    int64_t bareSteps = 0;
    if (std::sscanf(steps.c_str(), "steps %ld %ld", &battleSteps, &bareSteps) != 2) {
        Fail("the counted run did not say its steps");
    }
    const double frame = InclusiveInstructions(annotation, "CountedBattleFrame") / kCountedFrames;
    const double step =
        InclusiveInstructions(annotation, "engine::Physics::Step()") / static_cast<double>(battleSteps);
    const double bareFrame = InclusiveInstructions(annotation, "CountedBareFrame") / kCountedFrames;
    const double bareStep =
        InclusiveInstructions(annotation, "bench::BarePhysics::StepWorld()") / static_cast<double>(bareSteps);
    Print("battle_frame_instructions", frame);
    Print("battle_step_instructions", step);
    Print("bare_physics_frame_instructions", bareFrame);
    Print("bare_physics_step_instructions", bareStep);
    Print("battle_vs_physics_step_instructions", step / bareStep);
    Print("battle_vs_physics_frame_instructions", frame / bareFrame);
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
            PopUpManager::Show(state);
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

// What a battle played for the memory figure did, so that the figure is seen to come from battles that play.
struct Played {
    int towers = 0;
    int cards = 0;
    int kills = 0;
};

bool IsReachable(std::string_view target) {
    return std::ranges::any_of(driver::FindVisible(target),
                               [](const Node* node) { return driver::ReachablePoint(*node).has_value(); });
}

// An open cell for a tower near the middle of a field whose monsters walk down, from the top, where a tower
// leaves the route open.
std::optional<Vec2> OpenCell() {
    const TileManager& field = TileManager::Get();
    const int top = (field.size_y / 2 - 2) / 2 * 2;
    for (int y = top; y >= -top; y -= 2) {
        for (int x = 2; x <= 6; x += 2) {
            for (const int signedX : {-x, x}) {
                const Vec2 point{static_cast<float>(signedX), static_cast<float>(y)};
                const std::vector<TileWalk*> cells = TileManager::GetBlockTiles(point);
                if (cells.size() == 4 &&
                    std::ranges::all_of(cells, [](TileWalk* cell) { return cell->IsEmpty(); }) &&
                    !std::ranges::any_of(cells, &TileWalk::CannotBuild) &&
                    TileManager::CheckIsRouteAvailable(cells)) {
                    return point;
                }
            }
        }
    }
    return std::nullopt;
}

// Plays the battle that has begun for a minute of its clock, as a player would by touch: each card offered is
// taken and each tower card dropped on an open cell, so that towers stand, fire and kill.
void PlayAMinute(driver::Driver& driver, Played& played) {
    driver.WaitFor("BattleHud", 20);
    const int start = MapManager::GetTimer();
    while (MapManager::GetTimer() - start < 60 && !GameResult::Pending()) {
        // A popup can come up between finding a target and touching it; the next round tries again.
        try {
            if (IsReachable("buffCard")) {
                driver.Tap("buffCard");
                ++played.cards;
            } else if (IsReachable("towerCard")) {
                driver.Tap("towerCard");
                ++played.cards;
            } else if (IsReachable("card")) {
                const std::vector<Node*> cards = driver::FindVisible("card");
                for (size_t i = 0; i < cards.size(); ++i) {
                    const std::string text = driver::TextOf(*cards[i]);
                    const std::optional<Vec2> cell = OpenCell();
                    if (!cell || !driver::ReachablePoint(*cards[i]) || text.starts_with("Break") ||
                        text.starts_with("Recall")) {
                        continue;
                    }
                    const int before = TowerManager::GetTowerCnt();
                    driver.Drag(fmt::format("card#{}", i + 1), fmt::format("world:{},{}", cell->x, cell->y));
                    played.towers += TowerManager::GetTowerCnt() - before;
                    break;
                }
            }
        } catch (const std::exception& error) {
            const std::string_view message = error.what();
            if (!message.starts_with("a finger cannot reach") && !message.starts_with("nothing visible")) {
                throw;
            }
        }
        driver.Wait(0.5f);
    }
    for (const auto& [attacker, kills] : BattleManager::GetKill()) {
        played.kills += kills;
    }
}

// Battles one after another, each played for a minute, back to the lobby each time: what stays behind after
// each grows the memory. The fifth battle is the measure, once the caches have filled.
void MeasureBattleMemory(driver::Driver& driver) {
    constexpr int kFirst = 5;
    constexpr int kLast = 50;
    double afterFirst = 0;
    Played played;
    for (int battle = 1; battle <= kLast; ++battle) {
        OutGameData loadout;
        loadout.Init();
        driver::BattleChoice::Of(MapType::Stage_1, battle % 10).Apply(loadout);
        driver.StartBattle(std::move(loadout));
        PlayAMinute(driver, played);
        PopUpManager::HideAll();
        driver.LoadScene("00.Lobby");
        driver.Wait(1);
        if (battle == kFirst) {
            afterFirst = ResidentMb();
        }
    }
    std::cout << fmt::format(
        "memory_battles {}\nmemory_battle_towers {:.3g}\nmemory_battle_cards {:.3g}\n"
        "memory_battle_kills {:.3g}\n",
        kLast, static_cast<double>(played.towers) / kLast, static_cast<double>(played.cards) / kLast,
        static_cast<double>(played.kills) / kLast);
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

// The real game, started cold a few times in a window on a virtual display of the phone's size, for a
// returning player: the time from starting the process to the beginning of the lobby's first frame that takes
// a tap, timed from outside, less the title's deliberate wait for a tap (printed apart), and the game's
// resident memory in the lobby a few seconds later.
void MeasureStart() {
    constexpr int kStarts = 3;
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / fmt::format("gladeward-bench-start-{}", getpid());
    std::filesystem::create_directories(profile);
    const std::filesystem::path script = profile.string() + ".txt";
    std::ofstream(script) << "sign-in\nwait 1\n";
    // A first start signs the player up, so that the starts measured are a returning player's.
    if (!Child(Programs() / "gladeward-drive", {"--profile", profile, "--scene", "none", script}).Wait()) {
        Fail("the driver could not sign a player up");
    }
    std::filesystem::remove(script);
    std::vector<double> starts;
    double residentMb = 0;
    {
        const VirtualDisplay display(540, 960);
        for (int start = 0; start < kStarts; ++start) {
            const Clock::time_point began = Clock::now();
            Child game(Programs() / "gladeward",
                       {"--profile", profile, "--size", "540x960", "--report-start"},
                       {"DISPLAY=" + display.name()});
            if (game.ReadLine(30) != "lobby") {
                Fail("the game said something else than that the lobby is up");
            }
            starts.push_back(MillisecondsSince(began));
            std::this_thread::sleep_for(std::chrono::seconds(3));
            residentMb = std::max(residentMb, game.ResidentMb());
        }
    }
    std::filesystem::remove_all(profile);
    std::ranges::sort(starts);
    const double wait = Title::kSecondsToLobby * 1000;
    Print("start_to_lobby_ms", starts[kStarts / 2]);
    Print("start_title_wait_ms", wait);
    Print("start_ms", starts[kStarts / 2] - wait);
    Print("game_memory_mb", residentMb);
}

constexpr std::array kParts{"start",       "ability_pan", "window",       "lobby", "popups",
                            "transaction", "battle",      "instructions", "route", "memory",
                            "server",      "chat",        "coop",         "fill"};

constexpr std::string_view kUsage = R"(usage: gladeward-bench [--only PART] [--shot FILE.png] [--quads]

Measures the game on this build and prints one "name value" line for each figure (docs/tools.md says what
each one is). It judges nothing.

  --only PART     measure one part: start, ability_pan, window, lobby, popups, transaction, battle,
                  instructions, route, memory, server, chat or coop; or fill, which breaks the lobby's and
                  the battle's fill down
  --shot FILE     also write a picture of the heavy battle
  --quads         draw every picture as the rectangle round what can show of it, never as the polygon
                  round that, to measure what the polygons save
  --counted-monsters N
                  only play the frames that the instruction counts count, with N monsters, for a
                  profiler (valgrind --tool=callgrind --collect-atstart=no
                  --toggle-collect='*CountedBattleFrame*')
  --help          print this and stop
)";

int Run(int count, char** arguments) {
    CommandLine commandLine(count, arguments);
    if (commandLine.TakeFlag("--help")) {
        std::cout << kUsage;
        return 0;
    }
    // A picture of the heavy battle, to see that it is what it claims.
    const std::string shot = commandLine.TakeValue("--shot").value_or("");
    const std::string only = commandLine.TakeValue("--only").value_or("");
    if (!only.empty() && std::ranges::find(kParts, only) == kParts.end()) {
        Fail("there is no part {} (--help lists them)", only);
    }
    const auto wanted = [&only](std::string_view part) { return only.empty() || only == part; };
    // The run under callgrind that MeasureInstructions starts.
    // Run by hand under a profiler, with another count of monsters.
    const std::optional<std::string> countedMonsters = commandLine.TakeValue("--counted-monsters");
    const bool counted = commandLine.TakeFlag("--counted") || countedMonsters;
    engine::DrawList::SetPolygons(!commandLine.TakeFlag("--quads"));
    commandLine.TakeRest(0);
    if (!counted && wanted("start")) {
        MeasureStart();
    }
    if (!counted && wanted("ability_pan")) {
        MeasureAbilityPan();
    }
    if (!counted && wanted("window")) {
        MeasureWindowedBattle("window_battle", "", 540, 960, kUsualMonsters);
        MeasureWindowedBattle("window_battle", "_1080", 1080, 1920, kUsualMonsters);
        MeasureWindowedBattle("window_crowd", "", 540, 960, kCrowd);
    }
    driver::Driver::Options options;
    options.scene = "none";
    driver::Driver driver(options);
    driver.Start();
    driver.Run("sign-in; scene 00.Lobby; wait 2");
    if (counted) {
        PlayCounted(driver, countedMonsters ? std::stoi(*countedMonsters) : kUsualMonsters);
        return 0;
    }
    if (wanted("lobby") || only == "fill") {
        const engine::DrawList& list = driver.app().BuildDrawList();
        Print("fill_ratio_lobby", FillRatio(list));
        if (only == "fill") {
            BreakDownFill("lobby", driver);
            BreakDownBattleFill(driver);
        }
    }
    if (wanted("popups")) {
        MeasurePopups(driver);
    }
    if (wanted("transaction")) {
        MeasureTransaction(driver);
    }
    if (wanted("battle")) {
        MeasureBattle(driver, shot);
    }
    if (wanted("instructions")) {
        MeasureInstructions();
    }
    if (wanted("route")) {
        MeasureRouteCheck(driver);
    }
    if (wanted("memory")) {
        MeasureBattleMemory(driver);
    }
    if (wanted("server")) {
        MeasureServer();
        MeasureGuildSearch();
    }
    if (wanted("chat")) {
        MeasureChat(driver);
    }
    if (wanted("coop")) {
        MeasureCoop();
        MeasureCoopAcrossServers();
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
