#include "game/battle/cards/in_game_shop.h"
#include "game/battle/cards/shop_card.h"
#include "game/battle/maps/map_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"
#include "support/battle_test.h"

namespace game {
namespace {

// What a hit point, a count or a score may reach: the tables hold whole numbers of this size, and a result's
// experience and diamonds are rounded to one.
constexpr double kLargest = std::numeric_limits<int32_t>::max();

using LastStageTest = BattleTest;

// Every card of every kind, picked as often as it may be.
void TakeEveryBuff() {
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Buff)) {
        const auto type = BuffType{row.id()};
        for (int picks = BuffManager::GetBuffCnt(type); picks < BuffManager::GetData(type).max; ++picks) {
            EventManager::Invoke_Event<UEventType::OnClickBuff>(Buff_Select{type});
        }
    }
}

// Every curse held twice: a curse that copies a held one can double it.
std::vector<InGameShop::Card> EveryCurseTwice() {
    std::vector<InGameShop::Card> curses;
    for (const ShopGoodsType type : EnumValues<ShopGoodsType>()) {
        if (ToInt(type) >= ToInt(ShopGoodsType::Nerf_10) && ToInt(type) <= ToInt(ShopGoodsType::Nerf_29)) {
            curses.push_back(std::make_shared<StructShopCard>(StructShopCard{.type = type, .count = 2}));
        }
    }
    return curses;
}

TEST_F(LastStageTest, ItsNumbersFitUnderEveryBuffAndCurse) {
    const std::vector<int> stages = MapHelper::GetMapIds(MapType::Stage_1);
    const int last = MapHelper::GetStage(stages.back());
    // The most that winning more than losing on a stage adds to its monsters, and the doubled experience.
    loadout._stage_winMinusLose = 4;
    loadout._exp2x = true;
    StartBattle(MapType::Stage_1, last);
    // The player's cards would only weaken the monsters; they come in for what the battle pays.
    const float cursed = MapManager::GetMonHpUpByNerf(EveryCurseTwice());
    EXPECT_GT(cursed, 10) << "every curse is counted";

    const std::string table = ChartManager::GetData(Chart::Chart_MapManager, stages.back(), "Chart");
    int lastRowTime = 0;
    for (const ChartRow& row : ChartManager::GetChart(ParseEnum<Chart>(table))) {
        lastRowTime = row.Int("Time");
        for (int i = 1; row.Has(fmt::format("Mon_{}", i)); ++i) {
            const int monster = row.Int(fmt::format("Mon_{}", i));
            if (monster == 0) {
                continue;
            }
            SCOPED_TRACE(fmt::format("{} row {} monster {}", table, row.id(), monster));
            const bool boss = ChartManager::GetDataInt(Chart::Chart_Mon, monster, "IsBoss") == 1;
            const double hp =
                double{MapManager::GetMonHp(static_cast<float>(row.Int(fmt::format("Hp_{}", i))), boss)} *
                cursed;
            const double attack =
                MapManager::GetMonAtk(static_cast<float>(row.Int(fmt::format("Atk_{}", i))));
            EXPECT_GT(hp, 0);
            EXPECT_LT(hp, kLargest);
            EXPECT_GT(attack, 0);
            EXPECT_LT(attack, kLargest);
        }
    }

    // The final wave's result, as the battle would hand it in, then doubled by an advertisement.
    TakeEveryBuff();
    TickClockTo(lastRowTime + 1);
    GameResult won = GameManager::GetResult(EndResult::Win);
    won.DoubleAD();
    EXPECT_GT(won.record, 0);
    EXPECT_LT(static_cast<double>(won.record), kLargest);
    EXPECT_THAT(won.listRewards, testing::Contains(testing::Field(&Reward::rewardType, RewardType::Gold)));
    for (const Reward& reward : won.listRewards) {
        SCOPED_TRACE(EnumName(reward.rewardType));
        EXPECT_GT(reward.count, 0);
        EXPECT_LT(static_cast<double>(reward.count), kLargest);
    }
}

}  // namespace
}  // namespace game
