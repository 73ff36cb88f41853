/*
 * Keeps the economy of an auto-chess battle in two static totals, coins and experience, which can
 * be reached without a map object. A new wave pays interest, then the wave's coins, then
 * experience. Experience sets the shop level, and the level sets both how many towers may stand
 * and the odds of the grades on offer. Changes of the balance go out as events, except for the
 * silent reset in OnCreate, which is needed because static totals outlive a battle. The minute
 * hook makes the monsters grow meanwhile.
 */
#include "game/battle/maps/map_auto_chess.h"

#include "engine/scene/timers.h"
#include "engine/text/format.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/towers/tower_manager.h"

namespace game {

REGISTER_COMPONENT(Map_AutoChess);

namespace {

// Entry n is the experience that leads from level n to level n + 1; the entries add up to 292, the
// total at which the top level is reached.
constexpr std::array<int, Map_AutoChess::MAX_LV> requiredExperience{4, 4, 4, 6, 10, 20, 36, 48, 80, 80};
// By shop level, the chances in percent of the grades 1 to 5.
constexpr int levelProbabilities[Map_AutoChess::MAX_LV + 1][5]{
    {100, 0, 0, 0, 0},    {100, 0, 0, 0, 0},   {75, 25, 0, 0, 0},   {55, 30, 15, 0, 0},
    {45, 33, 20, 2, 0},   {30, 40, 25, 5, 0},  {19, 30, 40, 10, 1}, {18, 27, 32, 20, 3},
    {15, 20, 25, 30, 10}, {5, 10, 20, 40, 25}, {0, 10, 20, 40, 30},
};

constexpr int kLayouts = 40;
constexpr int kStartCoins = 2;
constexpr int kBossCoins = 3;
constexpr int kMaxInterest = 5;
// So few towers need this much more attack.
constexpr float kTowerAttackFactor = 10;

}  // namespace

void Map_AutoChess::AddCoin(int amount) {
    coin += amount;
    Sound_Manager::Play_Sound("Coin");
    EventManager::Invoke_Event<UEventType::AutoC_CoinChanged>(coin);
}

void Map_AutoChess::UseCoin(int amount) {
    coin -= amount;
    EventManager::Invoke_Event<UEventType::AutoC_CoinChanged>(coin);
}

// Every change of the experience passes through here, so the tower limit can't fall out of step
// with the level. It raises no event; AddExp does that afterwards, when the new limit already
// holds.
void Map_AutoChess::SetExp(int exp) {
    _exp = exp;
    TowerManager::SetTowerMax(GetTowerMax());
}

void Map_AutoChess::AddExp(int amount) {
    SetExp(_exp + amount);
    const ShopLv shop = GetShopLv(_exp);
    EventManager::Invoke_Event<UEventType::AutoC_ExpChanged>(shop.level, shop.missing, shop.need);
}

// Adds up the steps until the sum exceeds the total. With 10 experience the sums run 4, 8, 12, so
// the result is level 2 with 2 missing of 4. A total that exactly meets a sum has reached the next
// level: 4 gives level 1.
Map_AutoChess::ShopLv Map_AutoChess::GetShopLv(int exp) {
    int sum = 0;
    for (int level = 0; level < MAX_LV; ++level) {
        sum += requiredExperience[level];
        if (sum > exp) {
            return {level, sum - exp, requiredExperience[level]};
        }
    }
    return {MAX_LV, 0, 0};
}

int Map_AutoChess::GetTowerMax() {
    return GetShopLv(_exp).level + 2;
}

// Grades run from 1 to 6, and a grade of 6 sells for nothing. Any other grade makes at() throw.
int Map_AutoChess::SellPrice(int grade) {
    constexpr std::array prices{1, 1, 2, 3, 4, 0};
    return prices.at(grade - 1);
}

int Map_AutoChess::GetInterest() {
    return std::min(coin / 10, kMaxInterest);
}

void Map_AutoChess::PayWaveIncome(int wave) {
    // Interest comes first so that it counts only the coins saved before this wave. With 19 coins
    // at wave 4 it is 1, then 3 more make 23; in the other order the 22 coins would earn 2.
    AddCoin(GetInterest());
    WaveCoin(wave);
    AddExp(2);
}

void Map_AutoChess::WaveCoin(int wave) {
    if (wave != 1) {
        AddCoin(wave <= 3 ? 2 : wave <= 5 ? 3 : wave <= 8 ? 4 : 5);
    }
}

std::vector<UnitType> Map_AutoChess::GetRandomTowers(int count) {
    std::vector<UnitType> offers;
    for (int i = 0; i < count; ++i) {
        // The grade is rolled anew for each offer, so one batch can mix grades.
        const int grade = CalculateTowerGrade(GetShopLv(_exp).level);
        std::vector<UnitType> candidates;
        for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Tower)) {
            const auto type = static_cast<UnitType>(row.id());
            // That one ripens into an equipped tower, and nothing is equipped here.
            if (type != UnitType::Tower_17 && TowerHelper::GetAutoChessGrade(type) == grade) {
                candidates.push_back(type);
            }
        }
        offers.push_back(MainUiHelper::PickOne(candidates));
    }
    return offers;
}

// Walks through the row's chances, taking each off the roll until the rest falls within one. At
// level 4 a roll of 80 becomes 35 and then 2, which is below 20, so the grade is 3. Each row must
// add up to 100, or a high roll would run past the fifth chance.
int Map_AutoChess::CalculateTowerGrade(int level) {
    const auto& chances = levelProbabilities[std::clamp(level, 0, MAX_LV)];
    int roll = Random::Shared().Range(0, 100);
    int grade = 1;
    while (roll >= chances[grade - 1]) {
        roll -= chances[grade - 1];
        ++grade;
    }
    return grade;
}

void Map_AutoChess::OnCreate() {
    SurvivalMap::OnCreate();
    CreateTiles("Normal_Tiles");
    EventManager::Add_Event<UEventType::WaveChanged>(this, [](int wave) { PayWaveIncome(wave); });
    EventManager::Add_Event<UEventType::DestroyMon>(this, &Map_AutoChess::DestroyMon);
    // Set directly, without AddCoin, so the reset makes neither sound nor event.
    coin = 0;
    SetExp(0);
}

void Map_AutoChess::SetMap(int mapID, int stage) {
    Map::SetMap(mapID, stage);
    CreateLayout(Format("Obstruction_{0}", Random::Shared().Range(1, kLayouts + 1)));
}

void Map_AutoChess::OnBegin() {
    AddCoin(kStartCoins);
    StatManager::AddStat(StatType::Tower_Att_Multiply, {StatManager::ID_Static, kTowerAttackFactor});
    BuffManager::AddException(
        {BuffType::Tower_1, BuffType::Tower_2, BuffType::Tower_3, BuffType::Tower_4, BuffType::Tower_5});
    TowerManager::SetEquips(
        {UnitType::Tower_1, UnitType::Tower_2, UnitType::Tower_3, UnitType::Tower_4, UnitType::Tower_5});
    Timer::After(this, 1, [] { EventManager::Invoke_Event<UEventType::AutoC_ShopDue>(); });
}

int Map_AutoChess::GetEtc() const {
    return MonsterManager::instance()->bossKillCnt;
}

void Map_AutoChess::OnMinute(int minutes) {
    GrowHp({{25, 2.3f},
            {23, 2.2f},
            {21, 2.1f},
            {18, 2.0f},
            {15, 1.9f},
            {13, 1.8f},
            {12, 1.7f},
            {10, 1.6f},
            {8, 1.4f},
            {0, 1.29f}},
           minutes);
    SpeedUp = Grown(1.09f, minutes);
    AttUp = Grown(1.29f, minutes);
    if (minutes == 10) {
        InGameShop::AddShopCard(ShopGoodsType::Nerf_26);
    }
}

void Map_AutoChess::InGameTimer(int seconds) {
    SummonTokens(UnitType::Token_NoInstantDeath, 1, {{19, 5}, {14, 7}, {4, 10}}, seconds);
}

void Map_AutoChess::DestroyMon(Monster& monster) {
    if (monster.data().IsBoss) {
        EffectManager::ShowAt(Ef_Type::Ef_AcquiredCoin, monster.GetPos());
        AddCoin(kBossCoins);
    }
}

}  // namespace game
