#include "soak/memory.h"

#include <unistd.h>

#include <fstream>
#include <iostream>

#include "driver/battle.h"
#include "driver/targets.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/scene/world.h"
#include "game/battle/control/out_game_data.h"
#include "game/foundation/scene_manager.h"
#include "game/player/game_result.h"
#include "soak/monkey.h"

#if defined(__SANITIZE_ADDRESS__)
// The address checker's own count, from its public interface.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {
namespace {

using namespace game;

constexpr int kFirst = 5;
constexpr int kLast = 50;
constexpr int kBattleSeconds = 20;
constexpr std::string_view kGrowth = "battle_memory_growth ";

// The memory that the game holds now. Under the address checks, the resident size also counts the freed
// blocks that are held back to catch late use, so there it is the bytes allocated and not yet freed.
double MemoryMb() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024 * 1024);
#else
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
#endif
}

// Taps the first of these that a finger can reach; false when none can.
bool TapAny(driver::Driver& driver, std::initializer_list<std::string_view> targets) {
    for (const std::string_view target : targets) {
        const std::vector<engine::Node*> found = driver::FindVisible(target);
        if (!found.empty() && driver::ReachablePoint(*found.front())) {
            Try([&] { driver.Tap(target); });
            return true;
        }
    }
    return false;
}

// A short battle of the first map, given up through its menu, and its result confirmed: back in the lobby.
void PlayShortBattle(driver::Driver& driver, int battle) {
    OutGameData loadout;
    loadout.Init();
    driver::BattleChoice::Of(MapType::Stage_1, battle % 10).Apply(loadout);
    GameResult::ClearPending();
    driver.StartBattle(std::move(loadout));
    // Some seconds of its clock, with monsters on the field and the cards that it offers taken.
    for (int second = 0; second < kBattleSeconds && !GameResult::IsPending(); ++second) {
        TapAny(driver, {"buffCard"});
        driver.Wait(1);
    }
    driver.WaitUntil(
        [&] {
            if (World::SceneName() == SceneManager::kLobby) {
                return true;
            }
            // Cards offered on the way, then the menu, giving up, and the result.
            TapAny(driver, {"buffCard", "Bt_Option", "Popup_InGameOption/exit", "Popup_Common/btYes",
                            "Popup_GameResult/oBtn_x1"});
            driver.Wait(0.3f);
            return false;
        },
        120, "the way back to the lobby");
    driver.Wait(1);
}

}  // namespace

int BattleMemory(const driver::Driver::Options& options) {
    driver::Driver::Options quiet = options;
    quiet.scene = "none";
    driver::Driver driver(quiet);
    driver.Start();
    driver.Run("sign-in");
    double afterFirst = 0;
    for (int battle = 1; battle <= kLast; ++battle) {
        PlayShortBattle(driver, battle);
        if (battle == kFirst) {
            afterFirst = MemoryMb();
        }
    }
    const double afterLast = MemoryMb();
    driver.Finish();
    std::cout << fmt::format("battle_memory_mb {:.1f} after battle {}, {:.1f} after battle {}\n{}{:.3f}\n",
                             afterFirst, kFirst, afterLast, kLast, kGrowth, afterLast / afterFirst);
    return 0;
}

std::string MemoryLinesIn(std::string_view log) {
    std::string lines;
    for (const std::string_view line : engine::Split(log, '\n')) {
        if (line.starts_with("battle_memory")) {
            lines += fmt::format("{}\n", line);
        }
    }
    return lines;
}

std::optional<double> MemoryGrowthIn(std::string_view log) {
    for (const std::string_view line : engine::Split(log, '\n')) {
        if (line.starts_with(kGrowth)) {
            if (const std::optional<float> growth = engine::ParseFloat(line.substr(kGrowth.size()))) {
                return *growth;
            }
        }
    }
    return std::nullopt;
}

}  // namespace soak
