// Every game mode but the normal stages, played by the plain bot as a player meets it: a campaign is played
// until the account level opens the mode, and the mode is then tried with the loadout of that moment. Its
// result is not taken home, so the campaign goes on as if it had not been played. A mode that can be won
// should be won there; one that cannot must still end, by the monsters outgrowing the player.

#include "balance/modes.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <map>

#include "driver/driver.h"
#include "driver/targets.h"
#include "engine/core/strings.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/curse_maps.h"
#include "game/battle/maps/map_auto_chess.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle_ui/auto_chess/in_game_shop_auto_chess.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"
#include "game/lobby/battle_input.h"
#include "game/lobby/loading.h"
#include "game/player/game_result.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/player/tower_deck.h"
#include "game/towers/tower_manager.h"

namespace balance {
namespace {

using namespace game;

// A mode with a last wave is over in about five minutes; twenty mean that it is stuck.
constexpr int kLongestFiniteSeconds = 20 * 60;
// An endless mode grows its monsters by the minute: an hour means that it no longer does.
constexpr int kLongestEndlessSeconds = 60 * 60;

struct Mode {
    MapType type;
    int mapID;
    int unlock;  // the account level that opens it
    bool endless;
};

std::vector<Mode> AllModes() {
    std::vector<Mode> modes;
    for (const MapType type : EnumValues<MapType>()) {
        const std::vector<int> maps = MapHelper::GetMapIds(type);
        if (type == MapType::Tuto || type == MapType::Stage_1 || maps.empty()) {
            continue;
        }
        const int unlock = ChartManager::GetDataInt(Chart::Chart_MapManager, maps.front(), "UnLock");
        modes.push_back({type, maps.front(), unlock, MapHelper::IsSurvival(type)});
    }
    std::ranges::stable_sort(modes, {}, &Mode::unlock);
    return modes;
}

// The second guild dungeon lends its towers and items; the bot lends it its own.
Loading::Guild2Data OwnLoadout() {
    const UnitType hero = LocalSaving::GetInventory().e_hero;
    Loading::Guild2Data loadout{hero, {}, {}};
    for (const std::optional<TowerData::Tower>& tower : TowerDeck::GetEquipTowerDatum(hero)) {
        if (tower) {
            loadout.l_towers.push_back(tower->t);
        }
    }
    for (const ItemData::Item& item : ItemRules::GetEquipItemDatum(hero)) {
        if (item.t != ItemType::None) {
            loadout.l_items.push_back(item.t);
        }
    }
    return loadout;
}

OutGameData BattleInput(const Mode& mode) {
    const DateTime now = ServerManager::GetServerTime();
    // The dungeons played stage by stage begin at their first.
    constexpr int kStage = 0;
    switch (mode.type) {
    case MapType::DailyDungeon:
        return MakeDailyDungeonInput(mode.mapID, kStage, now);
    case MapType::Guild_2:
        return MakeGuildDungeon2Input(mode.mapID, kStage, now, OwnLoadout());
    default:
        return MakeBattleInput(mode.mapID, kStage, now);
    }
}

// The auto-chess player has no hand of its own: it buys the towers that it can pay for while the hand has
// room, buys shop experience once the field is full, and comes back to the shop when the coins have grown.
class ChessPlayer {
public:
    explicit ChessPlayer(driver::Driver& driver) : driver_(driver) {}

    bool operator()() {
        if (Shown("Popup_AutoChessShop")) {
            return Shop();
        }
        const bool handHasRoom = InGameShop::GetCardCount() < kHand;
        if (Map_AutoChess::GetCoin() > coinsWhenLeft_ && handHasRoom && Shown("shop")) {
            driver_.Tap("shop");
            return true;
        }
        return false;
    }

private:
    static constexpr int kHand = 6;
    static constexpr int kExpPrice = 4;

    static bool Shown(std::string_view target) {
        const std::vector<engine::Node*> found = driver::FindVisible(target);
        return std::ranges::any_of(
            found, [](const engine::Node* node) { return driver::ReachablePoint(*node).has_value(); });
    }

    bool Shop() {
        const InGameShop_AutoChess* shop = InGameShop_AutoChess::instance();
        const int coins = Map_AutoChess::GetCoin();
        if (shop && InGameShop::GetCardCount() < kHand) {
            int shown = 0;
            for (const InGameShop::Card& good : shop->offer()) {
                if (good->count <= 0) {
                    continue;
                }
                ++shown;
                if (good->coin <= coins) {
                    driver_.Tap(fmt::format("good#{}", shown));
                    return true;
                }
            }
        }
        const bool fieldIsFull = TowerManager::GetTowerCnt() >= Map_AutoChess::GetTowerMax();
        if (fieldIsFull && coins >= kExpPrice &&
            Map_AutoChess::GetShopLv(Map_AutoChess::GetExp()).level < Map_AutoChess::MAX_LV) {
            driver_.Tap("buyExp");
            return true;
        }
        coinsWhenLeft_ = Map_AutoChess::GetCoin();
        driver_.Tap("Popup_AutoChessShop/close");
        return true;
    }

    driver::Driver& driver_;
    int coinsWhenLeft_ = -1;
};

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

const char* Outcome(bool endless, bool over, bool won) {
    if (!over) {
        return "running";
    }
    if (endless) {
        return "ended";
    }
    return won ? "won" : "lost";
}

// One battle of the mode; whether it was won.
bool PlayOnce(driver::Driver& driver, const Mode& mode, int tries) {
    GameResult::ClearPending();
    OutGameData input = BattleInput(mode);
    if (Map_Heretic::IsMapHeretic(mode.type)) {
        // As the player's record would have it after the losses before this try.
        input._lose_consequently = tries - 1;
    }
    driver.StartBattle(std::move(input));
    std::function<bool()> modeMoves;
    if (mode.type == MapType::AutoChess) {
        modeMoves = ChessPlayer(driver);
    }
    const bool over =
        PlayOut(driver, mode.endless ? kLongestEndlessSeconds : kLongestFiniteSeconds, modeMoves);
    const GameResult* result = GameResult::Pending();
    const bool won = over && result && result->clear;
    const int lastWave = MapManager::GetWave(std::numeric_limits<int>::max()).wave;
    std::cout << fmt::format("mode {} {} {} {} {} {} {} {} {}\n", EnumName(mode.type),
                             mode.endless ? "endless" : "finite", mode.unlock,
                             HeroData::info().GetAccountLv(), Outcome(mode.endless, over, won),
                             MapManager::GetTimer(), MapManager::GetWave().wave, lastWave, tries)
              << std::flush;
    ComeBackToTheLobby(driver);
    return won || !over;
}

// A finite mode that is lost is tried again, as a player would; the curse dungeons ease their monsters after
// each loss in a row.
void PlayMode(driver::Driver& driver, const Mode& mode) {
    constexpr int kTries = 3;
    for (int tries = 1; tries <= (mode.endless ? 1 : kTries); ++tries) {
        if (PlayOnce(driver, mode, tries)) {
            return;
        }
    }
}

}  // namespace

int PlayModes(driver::Driver& driver, int battles) {
    StartAsANewPlayer(driver);
    std::vector<Mode> waiting = AllModes();
    for (int played = 0;; ++played) {
        const int level = HeroData::info().GetAccountLv();
        while (!waiting.empty() && waiting.front().unlock <= level) {
            PlayMode(driver, waiting.front());
            waiting.erase(waiting.begin());
        }
        if (waiting.empty()) {
            return 0;
        }
        if (played == battles) {
            break;
        }
        PlayTheNextStage(driver, "climb");
    }
    for (const Mode& mode : waiting) {
        std::cout << fmt::format("mode {} {} {} {} unreached 0 0 0 0\n", EnumName(mode.type),
                                 mode.endless ? "endless" : "finite", mode.unlock,
                                 HeroData::info().GetAccountLv())
                  << std::flush;
    }
    return 0;
}

void SummariseModes(const std::vector<std::string>& lines) {
    // Each line is one battle; a seed plays a finite mode again after a loss.
    struct Tally {
        std::string kind;
        int unlock = 0;
        int seeds = 0;
        int firstTries = 0;  // won at once, or ended when endless
        int done = 0;        // won within the tries, or ended
        std::vector<int> levels;
        std::vector<int> seconds;
        std::vector<std::string> waves;
    };
    std::map<std::string, Tally> modes;
    std::vector<std::string> order;
    for (const std::string& line : lines) {
        const std::string text = line.substr(0, line.find('\n'));
        const std::vector<std::string_view> words = Split(text, ' ');
        if (words.size() != 10 || words[0] != "mode") {
            continue;
        }
        const std::string name(words[1]);
        if (!modes.contains(name)) {
            order.push_back(name);
        }
        Tally& tally = modes[name];
        tally.kind = words[2];
        tally.unlock = ParseInt(words[3]).value_or(0);
        const int tries = ParseInt(words[9]).value_or(0);
        tally.seeds += tries <= 1;
        const bool done = words[5] == "won" || words[5] == "ended";
        tally.firstTries += done && tries <= 1;
        tally.done += done;
        if (words[5] != "unreached") {
            tally.levels.push_back(ParseInt(words[4]).value_or(0));
            tally.seconds.push_back(ParseInt(words[6]).value_or(0));
            tally.waves.push_back(fmt::format("{}/{}{}", words[7], words[8], done ? "" : "x"));
        }
    }
    if (order.empty()) {
        return;
    }
    std::ranges::stable_sort(order, {}, [&](const std::string& name) { return modes[name].unlock; });
    std::cout << fmt::format("\n{:<14} {:<8} {:>6} {:>6} {:>5} {:>6} {:>5} {:>9} {:>9}  {}\n", "mode", "kind",
                             "unlock", "level", "seeds", "first", "done", "shortest", "longest",
                             "wave reached (x: lost)");
    int finite = 0;
    int finiteWon = 0;
    int finiteSeeds = 0;
    int finiteFirstTries = 0;
    int finiteDone = 0;
    int endless = 0;
    int endlessEnd = 0;
    int longestEndless = 0;
    for (const std::string& name : order) {
        Tally& tally = modes[name];
        std::ranges::sort(tally.seconds);
        const auto minutes = [](int seconds) { return fmt::format("{}:{:02}", seconds / 60, seconds % 60); };
        std::cout << fmt::format(
            "{:<14} {:<8} {:>6} {:>6} {:>5} {:>6} {:>5} {:>9} {:>9}  {}\n", name, tally.kind, tally.unlock,
            tally.levels.empty() ? "-" : fmt::format("{}", std::ranges::min(tally.levels)), tally.seeds,
            tally.firstTries, tally.done, tally.seconds.empty() ? "-" : minutes(tally.seconds.front()),
            tally.seconds.empty() ? "-" : minutes(tally.seconds.back()), Joined(tally.waves));
        // A finite mode can be won when the bot won it on some seed; an endless one ends when it ended on
        // every seed.
        if (tally.kind == "finite") {
            ++finite;
            finiteWon += tally.done > 0;
            finiteSeeds += tally.seeds;
            finiteFirstTries += tally.firstTries;
            finiteDone += tally.done;
        } else {
            ++endless;
            endlessEnd += tally.done == tally.seeds;
            longestEndless = std::max(longestEndless, tally.seconds.empty() ? 0 : tally.seconds.back());
        }
    }
    const auto rate = [](int part, int whole) {
        return whole == 0 ? 0.0 : static_cast<double>(part) / whole;
    };
    std::cout << '\n';
    std::cout << fmt::format("finite_modes {}\nfinite_modes_won {}\n", finite, finiteWon);
    std::cout << fmt::format("finite_mode_first_try_win_rate {:.2f}\n", rate(finiteFirstTries, finiteSeeds));
    std::cout << fmt::format("finite_mode_win_rate {:.2f}\n", rate(finiteDone, finiteSeeds));
    std::cout << fmt::format("endless_modes {}\nendless_modes_end {}\n", endless, endlessEnd);
    std::cout << fmt::format("endless_longest_minutes {:.1f}\n", longestEndless / 60.0);
}

}  // namespace balance
