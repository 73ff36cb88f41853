// Plays the real game with a plain bot over many seeds and prints what a designer balances by: how often the
// early stages are won, how far growth carries a player, how the towers of a grade compare, how long a
// stage lasts and how each game mode ends for a player who has just opened it. Each seed plays in a process
// of its own, since the game keeps its state in statics.
//
//     gladeward-balance [--seeds N] [--campaigns N] [--modes N] [--battles N]
//     gladeward-balance --play fresh|campaign|towers|modes --seed N [--battles N]

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>

#include "balance/lobby.h"
#include "balance/modes.h"
#include "driver/battle.h"
#include "driver/common_wave.h"
#include "driver/driver.h"
#include "driver/targets.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/scene/time.h"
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
#include "game/catalogue/map_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/tower_helper.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/lobby/battle_input.h"
#include "game/lobby/lobby.h"
#include "game/player/cost_data.h"
#include "game/player/game_result.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/player/tower_data.h"
#include "game/towers/tower_manager.h"
#include "game/transactions/api.h"

namespace balance {
namespace {

using namespace game;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kTrainingBattles = 2;
constexpr int kEarlyStages = 5;
constexpr int kUnupgradedStage = 30;
constexpr int kGoalStage = 40;
constexpr int kMostBoxesAtOnce = 40;

// What one battle came to.
struct Battle {
    std::string what;  // "tutorial", "early", "stage30" or "campaign"
    int stage = 0;     // counted from 1
    bool won = false;
    float seconds = 0;  // of the match clock
};

void Report(const Battle& battle) {
    std::cout << fmt::format("battle {} {} {} {:.0f}\n", battle.what, battle.stage, battle.won ? 1 : 0,
                             battle.seconds)
              << std::flush;
}

// The plain bot's hand in a battle: it takes what is offered, builds each tower card on the first open cell
// beside the middle of the field, from the top down, and keeps the hero between the monsters and the crystal.
class Bot {
public:
    explicit Bot(driver::Driver& driver) : driver_(driver) {}

    // Until the result shows; returns it.
    Battle Fight(std::string what, int stage) {
        driver_.WaitFor("BattleHud", 20);
        refused_.clear();
        const Clock::time_point start = Clock::now();
        while (!IsShown("Popup_GameResult") && Clock::now() - start < std::chrono::minutes(5)) {
            ActOnce({});
        }
        const GameResult* result = GameResult::Pending();
        if (!result) {
            Fail("the {} battle of stage {} did not end", what, stage);
        }
        return {std::move(what), stage > 0 ? stage : MapHelper::GetStage(result->mapID) + 1, result->clear,
                static_cast<float>(MapManager::GetTimer())};
    }

    // Taps each "next" and "ok" that a tutorial shows, and plays its battle.
    void FollowTheTutorial() {
        driver_.Run(
            "wait-for Popup_Comic/next 15; tap next; tap next; tap next; tap next; wait-for trTutoMove");
        driver_.Run("press world:0,-4; move world:0,-2; wait 0.5; release");
        driver_.Run("wait-for buffCard 60; tap buffCard; wait-for Popup_Tuto; drag card world:2,-2");
    }

    // Until the result shows or the match clock passes the seconds; whether the result shows. A mode's own
    // moves go first, when it has some to make.
    bool PlayOut(int longestSeconds, const std::function<bool()>& modeMoves) {
        driver_.WaitFor("BattleHud", 20);
        refused_.clear();
        while (!IsShown("Popup_GameResult") && MapManager::GetTimer() < longestSeconds) {
            ActOnce(modeMoves);
        }
        return IsShown("Popup_GameResult");
    }

private:
    void ActOnce(const std::function<bool()>& modeMoves) {
        // A popup can come up between choosing a target and touching it; the bot then tries again.
        try {
            if (!modeMoves || !modeMoves()) {
                Act();
            }
        } catch (const std::exception& error) {
            const std::string_view message = error.what();
            if (!message.starts_with("a finger cannot reach") && !message.starts_with("nothing visible")) {
                throw;
            }
        }
        driver_.Wait(0.5f);
    }

    static bool IsShown(std::string_view target) {
        const std::vector<Node*> found = driver::FindVisible(target);
        return std::ranges::any_of(
            found, [](const Node* node) { return driver::ReachablePoint(*node).has_value(); });
    }

    void Act() {
        if (IsShown("buffCard")) {
            driver_.Tap("buffCard");
        } else if (IsShown("towerCard")) {
            driver_.Tap("towerCard");
        } else if (IsShown("Popup_BonusSelect/accept")) {
            driver_.Tap("Popup_BonusSelect/accept");
        } else if (!(IsShown("card") && BuildCard()) && !IsShown("Popup_GameResult")) {
            Steer();
        }
    }

    // Drops the first tower card on a good cell; the break and recall cards stay in the hand.
    bool BuildCard() {
        const std::vector<Node*> cards = driver::FindVisible("card");
        for (size_t i = 0; i < cards.size(); ++i) {
            const std::string text = driver::TextOf(*cards[i]);
            if (!driver::ReachablePoint(*cards[i]) || text.starts_with("Break") ||
                text.starts_with("Recall")) {
                continue;
            }
            const std::optional<Vec2> cell = OpenCell();
            if (!cell) {
                // The field has changed since; a point refused then may take a tower now.
                refused_.clear();
                return false;
            }
            const int before = TowerManager::GetTowerCnt();
            driver_.Drag(fmt::format("card#{}", i + 1), fmt::format("world:{},{}", cell->x, cell->y));
            driver_.Wait(0.2f);
            if (TowerManager::GetTowerCnt() == before) {
                refused_.push_back(*cell);
            }
            return true;
        }
        return false;
    }

    // Beside the middle column, from the top, where a tower leaves the route open and where the game has not
    // refused one before: points under the HUD refuse a card.
    // Elsewhere, on fields of any width, the points nearest to the way of the monster that is nearest to
    // where it is going come first instead.
    std::optional<Vec2> OpenCell() const {
        const TileManager& field = TileManager::Get();
        // Towers stand on the even points, as the obstructions do, so that they fit between them.
        const int top = (field.size_y / 2 - 2) / 2 * 2;
        const int side = IsWalkingDown() ? 6 : (field.size_x / 2 - 2) / 2 * 2;
        // A field's cells are laid round its middle, which is not always the world's.
        const Vec2 middle = IsWalkingDown() ? Vec2{} : field.node()->position();
        const auto even = [](float at) { return std::round(at / 2) * 2; };
        std::vector<Vec2> points;
        for (int y = top; y >= -top; y -= 2) {
            for (int x = 2; x <= side; x += 2) {
                for (const int signedX : {-x, x}) {
                    points.push_back({even(middle.x) + static_cast<float>(signedX),
                                      even(middle.y) + static_cast<float>(y)});
                }
            }
        }
        if (!IsWalkingDown()) {
            const Vec2 anchor = Threatened();
            std::ranges::stable_sort(points, {}, [anchor](Vec2 point) { return Distance(point, anchor); });
        }
        for (const Vec2 point : points) {
            const std::vector<TileWalk*> cells = TileManager::GetBlockTiles(point);
            if (std::ranges::find(refused_, point) == refused_.end() && cells.size() == 4 &&
                std::ranges::all_of(cells, [](TileWalk* cell) { return cell->IsEmpty(); }) &&
                !std::ranges::any_of(cells, &TileWalk::CannotBuild) &&
                TileManager::CheckIsRouteAvailable(cells)) {
                return point;
            }
        }
        return std::nullopt;
    }

    // Towards the monster nearest to the crystal, stopping short of it.
    void Steer() {
        Hero* hero = HeroManager::GetHero();
        const Monster* lowest = MonsterManager::GetTheMostBottomMonster();
        if (!hero || !lowest) {
            return;
        }
        const bool walksDown = IsWalkingDown();
        const Vec2 way = walksDown ? lowest->GetPos() - Vec2{0, 2} - hero->GetPos() : WayToTheNearest(*hero);
        if (way.Length() < 1) {
            return;
        }
        // Elsewhere the camera follows the hero, who is then the one point sure to be in view.
        const Vec2 from = walksDown ? Vec2{0, -6} : hero->GetPos();
        const Vec2 to = from + way.Normalized() * 1.5f;
        driver_.Press(fmt::format("world:{},{}", from.x, from.y));
        driver_.MoveTo(fmt::format("world:{},{}", to.x, to.y), std::min(way.Length() / 8, 1.0f));
        driver_.Release();
    }

    // On the normal stages every monster walks down to one crystal at the bottom of a field in view.
    static bool IsWalkingDown() {
        return GameManager::MapType() == MapType::Stage_1 || GameManager::MapType() == MapType::Tuto;
    }

    // Elsewhere monsters come from several sides, or to several crystals. The one nearest to where it is
    // going, and that place; none while the field is empty.
    static std::optional<std::pair<const Monster*, Vec2>> Nearest() {
        const Map* map = MapManager::GetMap();
        std::optional<std::pair<const Monster*, Vec2>> nearest;
        float best = std::numeric_limits<float>::max();
        for (const Monster* monster : MonsterManager::GetMonsters()) {
            const Vec2 goal = map->GetMonsterNexusPos(monster->GetPos());
            if (const float left = Distance(monster->GetPos(), goal); left < best) {
                best = left;
                nearest = {monster, goal};
            }
        }
        return nearest;
    }

    // The hero heads for that monster, and stops short of it on the side of its goal.
    static Vec2 WayToTheNearest(const Hero& hero) {
        const auto nearest = Nearest();
        if (!nearest) {
            return {};
        }
        const Vec2 ahead = nearest->second - nearest->first->GetPos();
        const Vec2 spot = nearest->first->GetPos() + (ahead.Length() > 2 ? ahead.Normalized() * 2 : ahead);
        return spot - hero.GetPos();
    }

    // Towers go a little ahead of the goal on that monster's way, or beside the crystal while none comes.
    static Vec2 Threatened() {
        constexpr float kAhead = 3;
        const auto nearest = Nearest();
        if (!nearest) {
            return Nexus::GetHeroRevivePosition();
        }
        const Vec2 back = nearest->first->GetPos() - nearest->second;
        return nearest->second + (back.Length() > kAhead ? back.Normalized() * kAhead : back);
    }

    driver::Driver& driver_;
    std::vector<Vec2> refused_;
};

// A new player from the logo through the tutorial and its training battles.
void PlayTheTutorial(driver::Driver& driver, Bot& bot) {
    driver.Start();
    bot.FollowTheTutorial();
    Report(bot.Fight("tutorial", 0));
    driver.Run("wait-for oBtn_x1 20; tap oBtn_x1");
    GetToTheBattleButton(driver);
    for (int training = 0; training < kTrainingBattles; ++training) {
        driver.Run("tap battle; wait-for startTutorial; tap startTutorial");
        Report(bot.Fight("training", training + 1));
        driver.Run("wait-for oBtn_x1 20; tap oBtn_x1");
        GetToTheBattleButton(driver);
    }
}

// A stage with the loadout that the player has now; the result is not taken home, so nothing grows.
Battle TryStage(driver::Driver& driver, Bot& bot, std::string what, int stage) {
    GameResult::ClearPending();
    const int mapID = MapHelper::GetMapID(MapType::Stage_1, stage - 1);
    driver.StartBattle(MakeBattleInput(mapID, stage - 1, ServerManager::GetServerTime()));
    return bot.Fight(std::move(what), stage);
}

int PlayFresh(driver::Driver& driver) {
    Bot bot(driver);
    PlayTheTutorial(driver, bot);
    for (int stage = 1; stage <= kEarlyStages; ++stage) {
        Report(TryStage(driver, bot, "early", stage));
    }
    Report(TryStage(driver, bot, "stage30", kUnupgradedStage));
    return 0;
}

// Runs one transaction and waits for its answer.
void Transact(driver::Driver& driver, const std::function<void(const ApiListener&)>& transaction) {
    const Tracked owner;
    bool answered = false;
    transaction(ApiListener(&owner, [&answered](const ApiCallBack&) { answered = true; }));
    driver.WaitUntil([&answered] { return answered; }, 10, "a transaction");
}

// Repeats a level-up while it raises the level.
void LevelUp(driver::Driver& driver, const std::function<int()>& level,
             const std::function<void(const ApiListener&)>& transaction) {
    constexpr int kMostAtOnce = 100;
    for (int tries = 0; tries < kMostAtOnce; ++tries) {
        const int before = level();
        Transact(driver, transaction);
        if (level() == before) {
            return;
        }
    }
}

// What a saving player does with a battle's earnings: claims the stages' wave rewards, opens the boxes that
// keys pay for, and raises every hero, tower and item in use as far as its copies and materials go.
void Spend(driver::Driver& driver) {
    const DateTime now = ServerManager::GetServerTime();
    Transact(driver, [](const ApiListener& done) {
        API::GetStageClearReward(MapHelper::GetMapID(MapType::Stage_1, 0), done);
    });
    if (const std::int64_t keys = CostData::info().GetReward(RewardType::TowerKeyA); keys > 0) {
        Transact(driver, [&](const ApiListener& done) {
            API::OpenBox_Tower(ShopID::Box_Tower, RewardType::TowerKeyA, false, static_cast<int>(keys), {},
                               now, done);
        });
    }
    if (const std::int64_t keys = CostData::info().GetReward(RewardType::ItemKeyA); keys > 0) {
        Transact(driver, [&](const ApiListener& done) {
            API::OpenBox_Item(ShopID::Box_Item, RewardType::ItemKeyA, false, static_cast<int>(keys), {}, now,
                              done);
        });
    }
    // Diamonds go to boxes of towers and of items in turn, while they last.
    for (int box = 0; box < kMostBoxesAtOnce; ++box) {
        const std::int64_t diamonds = CostData::info().GetReward(RewardType::Dia);
        Transact(driver, [&](const ApiListener& done) {
            if (box % 2 == 0) {
                API::OpenBox_Tower(ShopID::Box_Tower, RewardType::Dia, false, 1, {}, now, done);
            } else {
                API::OpenBox_Item(ShopID::Box_Item, RewardType::Dia, false, 1, {}, now, done);
            }
        });
        if (CostData::info().GetReward(RewardType::Dia) == diamonds && box % 2 == 1) {
            break;
        }
    }
    for (const HeroData::Hero& hero : std::vector(HeroData::info().l_h)) {
        LevelUp(
            driver, [type = hero.t] { return HeroData::info().GetHero(type)->lv; },
            [type = hero.t](const ApiListener& done) { API::HeroLvUp(type, done); });
    }
    for (const TowerData::Tower& tower : std::vector(TowerData::info().l_t)) {
        LevelUp(
            driver, [type = tower.t] { return TowerData::info().GetTower(type)->lv; },
            [type = tower.t](const ApiListener& done) { API::TowerLvUp(type, done); });
    }
    for (const ItemData::Item& item : std::vector(ItemData::info().l_i)) {
        LevelUp(
            driver, [type = item.t] { return ItemData::info().GetItem(type)->lv; },
            [type = item.t](const ApiListener& done) { API::LevelUpItem(type, 1, done); });
    }
}

// Starts the stage that the lobby offers, from its battle button and the stages' tab of the battle popup. A
// popup that comes up as the finger goes down is answered first; without tickets the player closes what is
// open and comes back a few hours later.
void EnterTheNextStage(driver::Driver& driver) {
    constexpr double kComeBackSeconds = 4 * 3600;
    constexpr int kTries = 5;
    std::string last = "no tickets";
    for (int tries = 0; tries < kTries; ++tries) {
        GetToTheBattleButton(driver);
        bool interrupted = false;
        try {
            driver.Run(
                "tap battle; wait-for Popup_Dungeon/tabNormal; tap Popup_Dungeon/tabNormal; "
                "wait-for Popup_Dungeon/oBtnStart; tap Popup_Dungeon/oBtnStart; wait 3");
        } catch (const std::exception& error) {
            last = error.what();
            interrupted = last.find("a finger cannot reach") != std::string::npos ||
                          last.find("in vain for") != std::string::npos;
            if (!interrupted) {
                throw;
            }
        }
        if (!driver::FindVisible("BattleHud").empty()) {
            return;
        }
        GetToTheBattleButton(driver);
        if (!interrupted) {
            Time::SkipWallClock(kComeBackSeconds);
            driver.Wait(2);
        }
    }
    Fail("the next stage does not start: {}", last);
}

}  // namespace

void StartAsANewPlayer(driver::Driver& driver) {
    Bot bot(driver);
    PlayTheTutorial(driver, bot);
}

void PlayTheNextStage(driver::Driver& driver, std::string what) {
    Bot bot(driver);
    EnterTheNextStage(driver);
    Report(bot.Fight(std::move(what), 0));
    driver.Run("wait-for oBtn_x1 20; tap oBtn_x1");
    GetToTheBattleButton(driver);
    Spend(driver);
}

bool PlayOut(driver::Driver& driver, int longestSeconds, const std::function<bool()>& modeMoves) {
    Bot bot(driver);
    return bot.PlayOut(longestSeconds, modeMoves);
}

void ComeBackToTheLobby(driver::Driver& driver) {
    GameResult::ClearPending();
    driver.LoadScene(Lobby::SceneName);
    GetToTheBattleButton(driver);
}

namespace {

// Every stage in turn from the lobby's battle button, taking the rewards home each time.
int PlayCampaign(driver::Driver& driver, int battles) {
    StartAsANewPlayer(driver);
    for (int played = 0; played < battles; ++played) {
        const QuestData::Map* stages = QuestData::info().GetMap(MapType::Stage_1);
        if (stages && stages->GetClearCount(MapHelper::GetMapID(MapType::Stage_1, kGoalStage - 1)) > 0) {
            std::cout << fmt::format("reached {} after {}\n", kGoalStage, played) << std::flush;
            return 0;
        }
        PlayTheNextStage(driver, "campaign");
    }
    return 0;
}

// Each tower alone against the common wave of its grade, as driver/common_wave.h measures it.
int MeasureTowers(driver::Driver& driver, std::int64_t seed) {
    driver.Run("sign-in");
    for (const UnitType tower : EnumValues<UnitType>()) {
        if (ToInt(tower) < ToInt(UnitType::Tower_1) || ToInt(tower) >= ToInt(UnitType::Tower_Max)) {
            continue;
        }
        const double damage = driver::DamageOnACommonWave(driver, tower);
        std::cout << fmt::format("tower {} {} {:.0f} {}\n", EnumName(tower),
                                 ToInt(TowerHelper::GetTowerGrade(tower)), damage, seed)
                  << std::flush;
    }
    return 0;
}

// Whatever stops a run, the screen of that moment goes to a picture that the failure names.
int Pictured(driver::Driver& driver, const std::function<int()>& play) {
    try {
        return play();
    } catch (const std::exception& error) {
        const std::string message = error.what();
        if (message.find("pictured in") != std::string::npos) {
            throw;
        }
        std::string picture;
        try {
            picture = Picture(driver).string();
        } catch (const std::exception& shot) {
            Fail("{} (no picture: {})", message, shot.what());
        }
        Fail("{}; pictured in {}", message, picture);
    }
}

// A new player's first campaign battles, as CI plays them: past every notice, offer, unlock and hint that the
// first levels bring. Fails, with a picture of the screen, where the lobby holds the player.
int PlayShortCampaign(const driver::Driver::Options& options, int battles) {
    const Clock::time_point start = Clock::now();
    driver::Driver driver(options);
    Pictured(driver, [&] {
        StartAsANewPlayer(driver);
        for (int played = 0; played < battles; ++played) {
            PlayTheNextStage(driver, "campaign");
        }
        return 0;
    });
    std::cout
        << fmt::format(
               "short_campaign_battles {}\nshort_campaign_highest_stage {}\nshort_campaign_account_level "
               "{}\nshort_campaign_seconds {:.0f}\n",
               battles, QuestData::info().GetMaxStage(MapType::Stage_1), HeroData::info().GetAccountLv(),
               std::chrono::duration<double>(Clock::now() - start).count())
        << std::flush;
    return 0;
}

int Play(const std::string& what, driver::Driver::Options options, int battles) {
    if (what == "towers") {
        options.scene = "none";
    }
    driver::Driver driver(options);
    if (what == "fresh") {
        return Pictured(driver, [&] { return PlayFresh(driver); });
    }
    if (what == "campaign") {
        return Pictured(driver, [&] { return PlayCampaign(driver, battles); });
    }
    if (what == "towers") {
        return MeasureTowers(driver, options.seed);
    }
    if (what == "modes") {
        return Pictured(driver, [&] { return PlayModes(driver, battles); });
    }
    Fail("--play takes fresh, campaign, towers or modes");
}

// Runs this program for one part, and gathers its lines.
struct Child {
    FILE* output = nullptr;
    std::string command;
};

std::vector<std::string> Gather(const std::vector<std::string>& commands, int parallel) {
    std::vector<std::string> lines;
    size_t next = 0;
    std::vector<Child> running;
    while (next < commands.size() || !running.empty()) {
        while (static_cast<int>(running.size()) < parallel && next < commands.size()) {
            running.push_back({popen(commands[next].c_str(), "r"), commands[next]});
            ++next;
        }
        Child child = running.front();
        running.erase(running.begin());
        std::array<char, 512> line{};
        int battles = 0;
        int best = 0;
        std::string reached = "-";
        while (fgets(line.data(), line.size(), child.output)) {
            lines.emplace_back(line.data());
            const std::vector<std::string_view> words = Split(std::string_view(line.data()), ' ');
            if (words.size() == 5 && words[1] == "campaign") {
                ++battles;
                best = words[3] == "1" ? std::max(best, ParseInt(words[2]).value_or(0)) : best;
            } else if (words.size() == 4 && words[0] == "reached") {
                reached = std::string(words[3].substr(0, words[3].find('\n')));
            }
        }
        // One line for each campaign, for the table.
        if (battles > 0) {
            lines.push_back(fmt::format("campaigned {} {} {}\n", battles, best, reached));
        }
        if (pclose(child.output) != 0) {
            std::cerr << "failed: " << child.command << '\n';
            lines.push_back("failed " + child.command + '\n');
        }
    }
    return lines;
}

double Rate(int wins, int played) {
    return played == 0 ? std::nan("") : static_cast<double>(wins) / played;
}

struct TowerSpread {
    double ofMeans = 0;    // the widest grade, by each tower's mean over the seeds
    double ofOneSeed = 0;  // the widest grade on any one seed
};

// A table of the damage towers of each grade, weakest first, and how far apart each grade is. Towers that
// deal no damage (cards, auras alone) are left out.
TowerSpread SummariseTowers(const std::map<int, std::map<std::string, std::map<int, double>>>& grades) {
    TowerSpread widest;
    if (grades.empty()) {
        return widest;
    }
    std::cout << fmt::format(
        "\ntower damage: health taken, no overkill, in {} s of the common wave of the grade's stage (the "
        "stage's row at second {}, sent every second), by a lone level-0 tower; mean, lowest and highest "
        "over the seeds\n",
        driver::kCommonWaveSeconds, driver::kCommonWaveSecond);
    std::cout << fmt::format("{:<6} {:>6} {:<10} {:>8} {:>8} {:>8}\n", "grade", "stage", "tower", "mean",
                             "lowest", "highest");
    for (const auto& [grade, towers] : grades) {
        // Each tower's mean, lowest and highest, and the weakest and the strongest of each seed.
        std::vector<std::tuple<double, double, double, std::string>> rows;
        std::map<int, std::pair<double, double>> bySeed;
        for (const auto& [tower, seeds] : towers) {
            double sum = 0;
            double lowest = std::numeric_limits<double>::max();
            double highest = 0;
            for (const auto& [seed, damage] : seeds) {
                sum += damage;
                lowest = std::min(lowest, damage);
                highest = std::max(highest, damage);
            }
            if (highest <= 0) {
                continue;
            }
            rows.emplace_back(sum / static_cast<double>(seeds.size()), lowest, highest, tower);
            for (const auto& [seed, damage] : seeds) {
                const auto found = bySeed.try_emplace(seed, damage, damage).first;
                found->second = {std::min(found->second.first, damage),
                                 std::max(found->second.second, damage)};
            }
        }
        std::ranges::sort(rows);
        for (const auto& [mean, low, high, tower] : rows) {
            std::cout << fmt::format("{:<6} {:>6} {:<10} {:>8.0f} {:>8.0f} {:>8.0f}\n", grade,
                                     driver::CommonStage(TowerGrade{grade}), tower, mean, low, high);
        }
        if (rows.empty()) {
            continue;
        }
        double oneSeed = 0;
        for (const auto& [seed, range] : bySeed) {
            oneSeed = std::max(oneSeed, range.second / std::max(range.first, 1.0));
        }
        const double ofMeans = std::get<0>(rows.back()) / std::get<0>(rows.front());
        std::cout << fmt::format(
            "grade {}: {} towers, {:.2f} apart by their means, at most {:.2f} on one seed\n", grade,
            rows.size(), ofMeans, oneSeed);
        widest.ofMeans = std::max(widest.ofMeans, ofMeans);
        widest.ofOneSeed = std::max(widest.ofOneSeed, oneSeed);
    }
    return widest;
}

int Summarise(const std::vector<std::string>& lines) {
    struct Tally {
        int played = 0;
        int wins = 0;
    };
    std::map<std::string, Tally> tallies;
    std::vector<float> stageMinutes;
    std::vector<int> battlesTo40;
    // By grade, by tower, by seed: its damage on the common wave.
    std::map<int, std::map<std::string, std::map<int, double>>> grades;
    std::vector<std::tuple<std::string, std::string, std::string>> campaigns;
    for (const std::string& line : lines) {
        const std::string text = line.substr(0, line.find('\n'));
        const std::vector<std::string_view> words = Split(text, ' ');
        if (words.size() == 5 && words[0] == "battle") {
            Tally& tally = tallies[std::string(words[1])];
            ++tally.played;
            tally.wins += words[3] == "1";
            // A lost stage ends early, so only the won ones tell how long a stage lasts.
            if ((words[1] == "campaign" || words[1] == "early") && words[3] == "1") {
                stageMinutes.push_back(ParseFloat(words[4]).value_or(0) / 60);
            }
        } else if (words.size() == 4 && words[0] == "reached") {
            battlesTo40.push_back(ParseInt(words[3]).value_or(0));
        } else if (words.size() == 4 && words[0] == "campaigned") {
            campaigns.emplace_back(words[1], words[2], words[3]);
        } else if (words.size() == 5 && words[0] == "tower") {
            grades[ParseInt(words[2]).value_or(0)][std::string(words[1])][ParseInt(words[4]).value_or(0)] =
                ParseFloat(words[3]).value_or(0);
        }
    }
    std::cout << fmt::format("{:<10} {:>7} {:>5} {:>9}\n", "battles", "played", "won", "win rate");
    for (const auto& [what, tally] : tallies) {
        std::cout << fmt::format("{:<10} {:>7} {:>5} {:>9.2f}\n", what, tally.played, tally.wins,
                                 Rate(tally.wins, tally.played));
    }
    if (!campaigns.empty()) {
        std::cout << fmt::format("\n{:<9} {:>8} {:>12} {:>16}\n", "campaign", "battles", "best stage",
                                 "stage 40 after");
    }
    for (size_t i = 0; i < campaigns.size(); ++i) {
        const auto& [battles, best, reached] = campaigns[i];
        std::cout << fmt::format("{:<9} {:>8} {:>12} {:>16}\n", i + 1, battles, best, reached);
    }
    const TowerSpread spread = SummariseTowers(grades);
    std::cout << '\n';
    const auto rate = [&](const char* what) { return Rate(tallies[what].wins, tallies[what].played); };
    std::ranges::sort(stageMinutes);
    std::ranges::sort(battlesTo40);
    std::cout << fmt::format("tutorial_win_rate {:.2f}\n", rate("tutorial"));
    std::cout << fmt::format("early_win_rate {:.2f}\n", rate("early"));
    std::cout << fmt::format("unupgraded_stage30_win_rate {:.2f}\n", rate("stage30"));
    if (battlesTo40.empty()) {
        std::cout << "battles_to_stage40 none\n";
    } else {
        std::cout << fmt::format("battles_to_stage40 {}\n", battlesTo40[battlesTo40.size() / 2]);
    }
    std::cout << fmt::format("campaigns_reaching_stage40 {}\n", battlesTo40.size());
    std::cout << fmt::format("tower_spread {:.2f}\n", spread.ofMeans);
    std::cout << fmt::format("tower_spread_worst_seed {:.2f}\n", spread.ofOneSeed);
    if (!stageMinutes.empty()) {
        std::cout << fmt::format(
            "won_stage_minutes_median {:.1f}\nwon_stage_minutes_shortest {:.1f}\nwon_stage_minutes_longest "
            "{:.1f}\n",
            stageMinutes[stageMinutes.size() / 2], stageMinutes.front(), stageMinutes.back());
    }
    SummariseModes(lines);
    // A run that stopped leaves its figures out, so the figures above do not stand for every seed.
    const auto failed =
        std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("failed "); });
    std::cout << fmt::format("\nfailed_runs {}\n", failed);
    return failed == 0 ? 0 : 1;
}

int Run(int count, char** arguments) {
    CommandLine commandLine(count, arguments);
    driver::Driver::Options options;
    options.Read(commandLine);
    const int battles = ParseInt(commandLine.TakeValue("--battles").value_or("150")).value_or(150);
    if (const std::optional<std::string> folder = commandLine.TakeValue("--pictures")) {
        SetPictureFolder(*folder);
    }
    if (const std::optional<std::string> count = commandLine.TakeValue("--short")) {
        const std::optional<int> shortBattles = ParseInt(*count);
        if (!shortBattles || *shortBattles < 1) {
            Fail("--short takes a number of battles");
        }
        return PlayShortCampaign(options, *shortBattles);
    }
    if (const std::optional<std::string> what = commandLine.TakeValue("--play")) {
        return Play(*what, options, battles);
    }
    const int seeds = ParseInt(commandLine.TakeValue("--seeds").value_or("20")).value_or(20);
    const int campaigns = ParseInt(commandLine.TakeValue("--campaigns").value_or("3")).value_or(3);
    const int modeSeeds = ParseInt(commandLine.TakeValue("--modes").value_or("3")).value_or(3);
    const int parallel = ParseInt(commandLine.TakeValue("--jobs").value_or("2")).value_or(2);
    const std::string program = fs::read_symlink("/proc/self/exe");
    std::vector<std::string> commands;
    for (int seed = 1; seed <= seeds; ++seed) {
        commands.push_back(fmt::format("'{}' --play towers --seed {}", program, seed));
        commands.push_back(fmt::format("'{}' --play fresh --seed {}", program, seed));
    }
    for (int seed = 1; seed <= campaigns; ++seed) {
        commands.push_back(
            fmt::format("'{}' --play campaign --seed {} --battles {}", program, seed, battles));
    }
    for (int seed = 1; seed <= modeSeeds; ++seed) {
        commands.push_back(fmt::format("'{}' --play modes --seed {}", program, seed));
    }
    return Summarise(Gather(commands, parallel));
}

}  // namespace
}  // namespace balance

int main(int count, char** arguments) {
    try {
        return balance::Run(count, arguments);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
