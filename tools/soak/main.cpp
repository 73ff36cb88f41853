// Plays the game roughly for a long time, on the build with the address and undefined-behaviour checks, to
// find what no script thinks of. Each round runs in a process of its own, so that a crash names its seed and
// the next round starts clean; the game keeps its state in statics.
//
//     gladeward-soak [MINUTES] [--seed N] [--rounds N]    plays rounds of every kind in turn
//     gladeward-soak --round KIND --seed N [--profile DIR] one round

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "backend/protocol.h"
#include "driver/battle.h"
#include "driver/driver.h"
#include "driver/targets.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/strings.h"
#include "engine/scene/time.h"
#include "game/app/command_line.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/stats/buff_manager.h"
#include "game/catalogue/buff_type.h"
#include "game/catalogue/player_types.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/player/etc.h"
#include "game/player/game_result.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "services/services.h"
#include "soak/memory.h"
#include "soak/monkey.h"
#include "soak/server.h"

namespace soak {
namespace {

using namespace game;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A round that ended on a clear error, which is what a spoilt file or table should give.
constexpr int kClearError = 3;
constexpr int kRoundSeconds = 600;
constexpr std::array kKinds{"battle",   "monkey", "tables", "saves",    "kills", "server-kills",
                            "requests", "names",  "damage", "searches", "load"};

template <class T>
T Pick(Random& random, const std::vector<T>& choices) {
    return choices.at(static_cast<size_t>(random.Range(0, static_cast<int>(choices.size()))));
}

std::vector<UnitType> UnitsNamed(std::string_view prefix, int last) {
    std::vector<UnitType> units;
    for (const UnitType unit : EnumValues<UnitType>()) {
        if (EnumName(unit).starts_with(prefix) && ToInt(unit) <= last) {
            units.push_back(unit);
        }
    }
    return units;
}

// One of the nodes of that name that a finger can reach now, as a target; the soak only does what a player
// could.
std::optional<std::string> Touchable(std::string_view name, Random& random) {
    const std::vector<Node*> found = driver::FindVisible(name);
    std::vector<std::string> reachable;
    for (size_t i = 0; i < found.size(); ++i) {
        if (driver::ReachablePoint(*found[i])) {
            reachable.push_back(fmt::format("{}#{}", name, i + 1));
        }
    }
    if (reachable.empty()) {
        return std::nullopt;
    }
    return Pick(random, reachable);
}

// A loadout of random parts: a map of any kind, any hero and weapon, five towers and up to three pets.
OutGameData RandomLoadout(Random& random) {
    OutGameData loadout;
    loadout.Init();
    std::vector<MapType> maps;
    for (const MapType type : EnumValues<MapType>()) {
        if (type != MapType::None && type != MapType::Multi_1) {
            maps.push_back(type);
        }
    }
    const MapType map = Pick(random, maps);
    driver::BattleChoice::Of(map, map == MapType::Stage_1 ? random.Range(0, 40) : 0).Apply(loadout);
    loadout._hero =
        HeroData::Hero(Pick(random, UnitsNamed("Hero_", ToInt(UnitType::Hero_24))), random.Range(1, 31));
    const std::vector<UnitType> towers = UnitsNamed("Tower_", ToInt(UnitType::Tower_38));
    loadout.l_eTowers.clear();
    loadout.l_AllTowers.clear();
    while (loadout.l_eTowers.size() < 5) {
        const UnitType tower = Pick(random, towers);
        if (std::ranges::find(loadout.l_eTowers, tower, &TowerData::Tower::t) == loadout.l_eTowers.end()) {
            loadout.l_eTowers.emplace_back(tower, 1, random.Range(1, 20));
            loadout.l_AllTowers.push_back(loadout.l_eTowers.back());
        }
    }
    const std::vector<ItemType> weapons{ItemType::Sword, ItemType::Axe,       ItemType::Wand, ItemType::Bow,
                                        ItemType::Spear, ItemType::Boomerang, ItemType::Log};
    loadout.l_items.at(0) =
        ItemData::Item(Pick(random, weapons), Pick(random, EnumValues<ItemGrade>()), random.Range(1, 30));
    loadout.l_items.at(0).Init();
    loadout.l_pets.clear();
    const std::vector<UnitType> pets = UnitsNamed("Pet_", ToInt(UnitType::Pet_26));
    for (int count = random.Range(0, 3); count > 0; --count) {
        loadout.l_pets.emplace_back().Init(Pick(random, pets), PetGrade{random.Range(0, 8)});
    }
    return loadout;
}

// One thing a player might do in battle, if it can be done just now.
void ActInBattle(driver::Driver& driver, Random& random) {
    const std::string world =
        fmt::format("world:{},{}", random.Range(-8.0f, 8.0f), random.Range(-10.0f, 10.0f));
    switch (random.Range(0, 11)) {
    case 0:
    case 1:
        if (const std::optional<std::string> card = Touchable("buffCard", random)) {
            std::cerr << "tap " << *card << ": " << driver::TextOf(*driver.Find(*card)) << '\n';
            driver.Tap(*card);
        }
        break;
    case 2:
    case 3:
        if (const std::optional<std::string> card = Touchable("card", random)) {
            std::cerr << "drag " << *card << ": " << driver::TextOf(*driver.Find(*card)) << " to " << world
                      << '\n';
            driver.Drag(*card, world);
        }
        break;
    case 4:
        driver.Press(world);
        driver.MoveTo(fmt::format("world:{},{}", random.Range(-8.0f, 8.0f), random.Range(-10.0f, 10.0f)), 1);
        driver.Release();
        break;
    case 5:
        if (const std::optional<std::string> button = Touchable("Bt_Speed", random)) {
            driver.Tap(*button);
        }
        break;
    case 6:
        if (const std::optional<std::string> button = Touchable("Bt_Option", random)) {
            driver.Tap(*button);
            driver.Wait(random.Range(0.1f, 2.0f));
            driver.Run("key Escape");
        }
        break;
    case 7: {
        // A card the game could offer now, as if a level-up had brought it.
        for (const Buff_Select& card : BuffManager::GetRandBuff(1)) {
            std::cerr << "grant " << EnumName(card.buffType) << '\n';
            EventManager::Invoke_Event<UEventType::OnClickBuff>(card);
        }
        break;
    }
    case 8:
        if (MapManager::GetMap()) {
            MapManager::GetMap()->RandomCurse();
        }
        break;
    case 9:
        driver.Tap(ScreenPoint(random));
        break;
    default:
        driver.Wait(random.Range(0.2f, 3.0f));
    }
}

int PlayBattle(driver::Driver& driver, Random& random) {
    LocalSaving::GetEtc().speed = BattleSpeed{random.Range(0, 4)};
    driver.Run("sign-in");
    const OutGameData loadout = RandomLoadout(random);
    std::cerr << fmt::format("map {} stage {}, {}\n", loadout.mapID, loadout.stage,
                             EnumName(loadout._hero.t));
    GameResult::ClearPending();
    driver.StartBattle(loadout);
    const Clock::time_point start = Clock::now();
    const int gameSeconds = random.Range(30, 400);
    while (!GameResult::IsPending() && MapManager::GetTimer() < gameSeconds &&
           Clock::now() - start < std::chrono::seconds(kRoundSeconds / 2)) {
        Try([&] { ActInBattle(driver, random); });
        driver.Step();
    }
    const GameResult* result = GameResult::Pending();
    std::cerr << fmt::format("the battle {} at {} s of its clock\n",
                             !result         ? "went on"
                             : result->clear ? "was won"
                                             : "was lost",
                             MapManager::GetTimer());
    return 0;
}

// The monkey's play, saving now and then, until the process is killed. Each save that is reported done, the
// monkey's transactions' too, is named by its counter. It runs at the pace of play, where no frame waits for
// the backend or the disk, so that the kill may come while a save is on its way on another thread.
void PlayUntilKilled(driver::Driver& driver, Random& random) {
    const auto sayWhichSave = [] { std::cout << "saved " << ServerManager::Get().c << std::endl; };
    const Tracked listener;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(kRoundSeconds / 2)) {
        // A change of scene ends every handler.
        EventManager::Remove_Event<UEventType::ServerDataSaved>(&listener);
        EventManager::Add_Event<UEventType::ServerDataSaved>(&listener, sayWhichSave);
        for (int action = 0; action < 20; ++action) {
            Try([&] { MonkeyAction(driver, random); });
        }
        if (!ServerManager::HasRecord()) {
            continue;
        }
        const Tracked owner;
        bool answered = false;
        ServerManager::instance().StorageSave(
            &owner,
            [&](const CallBack_Save& save) {
                answered = true;
                if (save.success) {
                    sayWhichSave();
                }
            },
            /*server=*/false);
        driver.WaitUntil([&answered] { return answered; }, 30, "a save");
    }
}

// From the logo to where the player can play on: the lobby, or the story for one who never got that far. A
// notice on the way (the monkey may have asked to delete the account) is answered yes.
void ComeBack(driver::Driver& driver) {
    constexpr int kPatience = 60 * 60;
    for (int frame = 0; frame < kPatience; ++frame) {
        const bool arrived =
            !driver::FindVisible("TopBar").empty() || !driver::FindVisible("Popup_Comic").empty();
        if (arrived) {
            if (ServerManager::HasRecord()) {
                std::cout << "loaded " << ServerManager::Get().c << std::endl;
            }
            return;
        }
        // By name: the monkey may have chosen another language.
        const std::vector<Node*> ok = driver::FindVisible("Popup_Common/btYes");
        if (!ok.empty() && driver::ReachablePoint(*ok.front())) {
            driver.Tap("Popup_Common/btYes");
        }
        driver.Step();
    }
    Fail("the game did not come back to the lobby after it was killed");
}

// Spoils a table in one of the ways that an editor's slip would, then plays on it. A clear error is right.
std::string SpoilTable(const std::string& csv, Random& random) {
    std::vector<std::string> lines;
    for (const std::string_view line : Split(csv, '\n')) {
        lines.emplace_back(line);
    }
    std::string& line = lines.at(static_cast<size_t>(random.Range(0, static_cast<int>(lines.size()))));
    switch (random.Range(0, 5)) {
    case 0:
        line = line.substr(0, static_cast<size_t>(random.Range(0, static_cast<int>(line.size()))));
        break;
    case 1:
        line += ",,9999999999";
        break;
    case 2: {
        static constexpr std::array kJunk{"-1", "nan", "1e40", "x", "", "\"", "0/0/0", "-2147483648"};
        std::vector<std::string_view> cells = Split(line, ',');
        cells.at(static_cast<size_t>(random.Range(0, static_cast<int>(cells.size())))) =
            kJunk.at(static_cast<size_t>(random.Range(0, kJunk.size())));
        line = fmt::format("{}", fmt::join(cells, ","));
        break;
    }
    case 3:
        line.clear();
        break;
    default:
        std::swap(line, lines.at(static_cast<size_t>(random.Range(0, static_cast<int>(lines.size())))));
    }
    return fmt::format("{}", fmt::join(lines, "\n"));
}

int SpoiltTables(driver::Driver& driver, Random& random) {
    const std::vector<Chart> charts = EnumValues<Chart>();
    const Chart chart = Pick(random, charts);
    const std::string* csv = AssetManager::GetCSV(EnumName(chart));
    if (!csv) {
        return 0;
    }
    std::cerr << "spoiling " << EnumName(chart) << '\n';
    ChartManager::UseText(chart, SpoilTable(*csv, random));
    driver.Run("sign-in; scene 00.Lobby; wait 3");
    PlayBattle(driver, random);
    return 0;
}

int Round(const std::string& kind, driver::Driver::Options options) {
    Random random(options.seed);
    const bool spoilt = kind == "tables" || kind == "reload";
    if (kind == "reload") {
        options.keepGoing = false;
    }
    try {
        if (kind == "monkey") {
            return Monkey(options);
        }
        if (kind == "memory") {
            return BattleMemory(options);
        }
        if (kind == "prepare" || kind == "reload") {
            driver::Driver driver(options);
            driver.Start();
            driver.Wait(20);
            driver.Finish();
            return 0;
        }
        if (kind == "killed") {
            options.game.pace = services::Pace::WhenReady;
            driver::Driver driver(options);
            driver.Start();
            PlayUntilKilled(driver, random);
            return 0;
        }
        if (kind == "restart") {
            driver::Driver driver(options);
            driver.Start();
            ComeBack(driver);
            driver.Finish();
            return 0;
        }
        options.scene = "none";
        driver::Driver driver(options);
        driver.Start();
        const int result = kind == "battle" ? PlayBattle(driver, random) : SpoiltTables(driver, random);
        driver.Finish();
        return result;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return spoilt ? kClearError : EXIT_FAILURE;
    }
}

// Spoils one of the files that the game keeps in its profile.
void SpoilProfile(const fs::path& profile, Random& random) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(profile)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    if (files.empty()) {
        return;
    }
    const fs::path file = Pick(random, files);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    switch (random.Range(0, 4)) {
    case 0:
        bytes.resize(static_cast<size_t>(random.Range(0, static_cast<int>(bytes.size()))));
        break;
    case 1:
        for (int flips = random.Range(1, 8); flips > 0 && !bytes.empty(); --flips) {
            char& byte = bytes.at(static_cast<size_t>(random.Range(0, static_cast<int>(bytes.size()))));
            byte = static_cast<char>(byte ^ random.Range(1, 255));
        }
        break;
    case 2:
        bytes = "{\"c\": \"many\", \"u\": [null, 1e999]}";
        break;
    default:
        bytes.clear();
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// What went wrong in a round, if anything, and the clear error that a spoilt input gave.
struct Outcome {
    std::optional<std::string> failure;
    std::string clearError;
    std::string log;  // what the round printed, when it was killed on purpose
};

// The last lines of a text, in at most that many bytes.
std::string_view LastLines(std::string_view text, size_t most) {
    if (text.size() <= most) {
        return text;
    }
    const size_t line = text.find('\n', text.size() - most);
    return line == std::string_view::npos ? text.substr(text.size() - most) : text.substr(line + 1);
}

// What a failed round's log says of its failure. A sanitizer's report says most at its start, but what the
// round printed before it says what led there: the steps to a crash, or the round's own failure, which a
// report of leaks at the exit would otherwise hide. Anything else says most at its end.
std::string Excerpt(std::string_view log) {
    constexpr size_t kShown = 4000;
    constexpr size_t kBeforeReport = 1500;
    const size_t found = std::min(log.find("ERROR: "), log.find("runtime error:"));
    if (found == std::string_view::npos) {
        return std::string(LastLines(log, kShown));
    }
    const size_t line = log.rfind('\n', found);
    const size_t report = line == std::string_view::npos ? 0 : line + 1;
    return fmt::format("{}{}", LastLines(log.substr(0, report), kBeforeReport), log.substr(report, kShown));
}

// Runs one round in a child process.
// With `killAfter`, it is killed outright at that moment, as a phone kills a game, and that is no failure.
Outcome RunChild(const std::string& program, const std::vector<std::string>& arguments,
                 std::optional<double> killAfter = std::nullopt) {
    const fs::path log = fs::temp_directory_path() / fmt::format("gladeward-soak-{}.log", getpid());
    const pid_t child = fork();
    if (child == 0) {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    const Clock::time_point start = Clock::now();
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (killAfter && Clock::now() - start > std::chrono::duration<double>(*killAfter)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::ifstream in(log);
            Outcome killed{.log = std::string(std::istreambuf_iterator<char>(in), {})};
            fs::remove(log);
            return killed;
        }
        if (Clock::now() - start > std::chrono::seconds(kRoundSeconds)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return {"it did not end within ten minutes"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(log);
    std::string text(std::istreambuf_iterator<char>(in), {});
    fs::remove(log);
    const bool spoilt = std::ranges::find(arguments, "tables") != arguments.end() ||
                        std::ranges::find(arguments, "reload") != arguments.end();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {.log = text};
    }
    if (WIFEXITED(status) && spoilt && WEXITSTATUS(status) == kClearError) {
        return {std::nullopt, text.substr(text.rfind('\n', text.size() - 2) + 1)};
    }
    const std::string how = WIFSIGNALED(status) ? fmt::format("signal {}", WTERMSIG(status))
                                                : fmt::format("exit {}", WEXITSTATUS(status));
    return {fmt::format("{}\n{}", how, Excerpt(text))};
}

// Kills a game at a random moment of play, then starts it again: that must work, with every save that was
// reported done.
Outcome KillAndRestart(const std::string& program, std::int64_t seed) {
    const fs::path profile = fs::temp_directory_path() / fmt::format("gladeward-soak-profile-{}", getpid());
    fs::remove_all(profile);
    Random random(seed);
    const std::string seedText = std::to_string(seed);
    Outcome killed = RunChild(program, {"--round", "killed", "--seed", seedText, "--profile", profile},
                              random.Range(2.0f, 30.0f));
    Outcome restarted =
        killed.failure ? killed
                       : RunChild(program, {"--round", "restart", "--seed", seedText, "--profile", profile});
    fs::remove_all(profile);
    if (restarted.failure) {
        return restarted;
    }
    const auto last = [](const std::string& log, std::string_view word) {
        std::int64_t value = -1;
        for (const std::string_view line : Split(log, '\n')) {
            if (line.starts_with(word)) {
                value = ParseInt64(line.substr(word.size())).value_or(value);
            }
        }
        return value;
    };
    const std::int64_t saved = last(killed.log, "saved ");
    const std::int64_t loaded = last(restarted.log, "loaded ");
    if (loaded < saved) {
        return {fmt::format("save {} was reported done, but the next start loaded save {}", saved, loaded)};
    }
    return {};
}

int Soak(const std::string& program, double minutes, std::int64_t firstSeed, int rounds) {
    // The font library keeps its caches to the end on purpose.
    const std::string leaks = (Resources::Root() / "tools/soak/leaks.supp").string();
    setenv("LSAN_OPTIONS", fmt::format("suppressions={}:print_suppressions=0", leaks).c_str(), 0);
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double, std::ratio<60>>(minutes));
    int failures = 0;
    int played = 0;
    for (std::int64_t seed = firstSeed; played < rounds && (played == 0 || Clock::now() < end); ++seed) {
        // By the seed, so that a seed alone replays a round.
        const std::string kind = kKinds.at(static_cast<size_t>(seed) % kKinds.size());
        const std::string seedText = std::to_string(seed);
        Outcome outcome;
        if (kind == "saves") {
            const fs::path profile =
                fs::temp_directory_path() / fmt::format("gladeward-soak-profile-{}", getpid());
            fs::remove_all(profile);
            outcome = RunChild(program, {"--round", "prepare", "--seed", seedText, "--profile", profile});
            if (!outcome.failure) {
                Random random(seed);
                SpoilProfile(profile, random);
                outcome = RunChild(program, {"--round", "reload", "--seed", seedText, "--profile", profile});
            }
            fs::remove_all(profile);
        } else if (kind == "kills") {
            outcome = KillAndRestart(program, seed);
        } else if (kind == "server-kills") {
            outcome = {KillGameAndServer(program, seed)};
        } else if (kind == "requests") {
            outcome = {SpoilRequests(program, seed)};
        } else if (kind == "names") {
            outcome = {LookAlikeNames(program, seed)};
        } else if (kind == "damage") {
            outcome = {DamageAfterOpening(program, seed)};
        } else if (kind == "searches") {
            outcome = {SearchesUnderLoad(program, seed)};
        } else if (kind == "load") {
            outcome = {HeldBodiesAndSignUps(program, seed)};
        } else {
            outcome = RunChild(program, {"--round", kind, "--seed", seedText});
        }
        ++played;
        if (outcome.failure) {
            ++failures;
            std::cout << fmt::format("failure: {} seed {}: {}\n", kind, seed, *outcome.failure);
        } else {
            std::cout << fmt::format("passed: {} seed {}\n", kind, seed);
        }
        if (!outcome.clearError.empty()) {
            std::cout << "    with a clear error: " << outcome.clearError;
        }
        std::cout << std::flush;
    }
    // Once a soak: what stays behind after each battle.
    const Outcome memory = RunChild(program, {"--round", "memory", "--seed", std::to_string(firstSeed)});
    const std::optional<double> growth = MemoryGrowthIn(memory.log);
    if (memory.failure || !growth || *growth > kMostMemoryGrowth) {
        ++failures;
        std::cout << fmt::format(
            "failure: memory seed {}: {}\n", firstSeed,
            memory.failure.value_or("more than a tenth more after the fiftieth battle\n" +
                                    MemoryLinesIn(memory.log)));
    } else {
        std::cout << MemoryLinesIn(memory.log);
    }
    std::cout << fmt::format("rounds {}\nfailures {}\n", played, failures);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

int Run(int count, char** arguments) {
    CommandLine commandLine(count, arguments);
    driver::Driver::Options options;
    options.Read(commandLine);
    if (const std::optional<std::string> kind = commandLine.TakeValue("--round")) {
        return Round(*kind, options);
    }
    const std::optional<int> rounds = ParseInt(commandLine.TakeValue("--rounds").value_or("1000000"));
    const std::vector<std::string> rest = commandLine.TakeRest(1);
    const std::optional<float> minutes = ParseFloat(rest.empty() ? "10" : rest.front());
    if (!rounds || !minutes) {
        Fail("usage: gladeward-soak [MINUTES] [--seed N] [--rounds N]");
    }
    return Soak(fs::read_symlink("/proc/self/exe"), *minutes, options.seed, *rounds);
}

}  // namespace
}  // namespace soak

int main(int count, char** arguments) {
    try {
        return soak::Run(count, arguments);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
