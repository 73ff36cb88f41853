/*
 * Answers questions about quests, passes and the running event from the charts, the configuration
 * and the player's records. It keeps no changing state of its own: eType alone decides which
 * event's tickets are sold, and pass scores are worked out on each call from QuestData and
 * HeroData. A pass reward is found by first choosing the column for the track and then reading it
 * in the row of the pass id.
 */
#include "game/player/quest_helper.h"
#include "game/catalogue/chart_rows.h"
#include "game/player/hero_data.h"
#include "game/player/reward_tables.h"

#include "game/catalogue/hero_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/catalogue.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"
#include "game/player/reward_tables.h"

namespace game {

namespace {

// The season pass's first two rows, whose Dark track also brings the featured heroes.
constexpr int kNewHeroRow = 201;
constexpr int kSubHeroRow = 202;

// Goes by the highest map id with a win, so stages below it count even without a win of their own.
// No map or no win gives 0.
int NormalStagesWon(const QuestData::Map* map) {
    std::optional<int> highestWon;
    if (map) {
        for (const QuestData::Map::Stage& stage : map->l_s) {
            // An empty optional compares below every int, so the first won stage is accepted
            // whatever its id.
            if (stage.w > 0 && stage.id > highestWon) {
                highestWon = stage.id;
            }
        }
    }
    return highestWon ? MapHelper::GetStage(*highestWon) + 1 : 0;
}

}  // namespace

RewardType QuestHelper::EventTicket() {
    switch (eType) {
    case EventType::Bingo:
        return RewardType::BingoTicket;
    case EventType::Roulette:
        return RewardType::RouletteTicket;
    case EventType::Board:
        return RewardType::BoardDice;
    }
    // None of the listed events gets here; the line gives the function a value on every path.
    return RewardType::BingoTicket;
}

bool QuestHelper::IsEventTicket(RewardType type) {
    return type == RewardType::BingoTicket || type == RewardType::RouletteTicket ||
           type == RewardType::BoardDice;
}

std::vector<Reward> QuestHelper::GetPackageRewards(ShopID shopID) {
    std::vector<Reward> rewards = RewardTables::GetPackageRewards(shopID);
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_Shop, shopID);
    // With bingo running, an event package keeps its bingo tickets and loses roulette tickets and
    // board dice, while its other rewards stay. Packages of other types, and rows without a
    // "Pack_Type", are left whole.
    if (row.Has("Pack_Type") && row.Int("Pack_Type") == ToInt(PackageType::Event)) {
        std::erase_if(rewards, [](const Reward& reward) {
            return IsEventTicket(reward.rewardType) && reward.rewardType != EventTicket();
        });
    }
    return rewards;
}

DateTime QuestHelper::EventTime() {
    return MainUiHelper::StringToDateTime(AssetManager::GetConfig().ev_bingo_end);
}

TimeSpan QuestHelper::GetEventLeftTime(DateTime serverTime) {
    return EventTime() - serverTime;
}

bool QuestHelper::IsEventEnd(DateTime serverTime) {
    // At the exact end the time left is zero and the event still counts as running.
    return GetEventLeftTime(serverTime) < TimeSpan::Zero();
}

std::vector<QuestType> QuestHelper::GetMissionQuest(MissionType mission) {
    return RowsWhere<QuestType>(Chart::Chart_Quest, "Mission", mission);
}

std::vector<QuestType> QuestHelper::GetChartQuests(QuestSort questSort) {
    return RowsWhere<QuestType>(Chart::Chart_Quest, "Kind", questSort);
}

std::vector<int> QuestHelper::GetPassIds(PassKind passKind) {
    return RowsWhere(Chart::Chart_Pass, "Type", passKind);
}

int QuestHelper::GetPassScore(PassKind passKind) {
    QuestData& quest = QuestData::info();
    switch (passKind) {
    case PassKind::NormalStage:
        return NormalStagesWon(quest.GetMap(MapType::Stage_1));
    case PassKind::Level:
        return HeroData::info().GetAccountLv();
    case PassKind::Event: {
        const QuestData::Map* autoChess = quest.GetMap(MapType::AutoChess);
        return autoChess ? autoChess->e : 0;
    }
    case PassKind::Ad:
        return quest.GetMissionCount(MissionType::_81);
    case PassKind::Medusa:
    case PassKind::Penguin:
        return quest.GetPass(passKind).score;
    case PassKind::Season:
    case PassKind::Hell:
        return 0;
    default:
        // The remaining kinds are looked up as heroes, with the kind's number doubling as the
        // unit's. The -1 keeps a hero not owned apart from an owned one whose p is 0.
        const HeroData::Hero* hero = HeroData::info().GetHero(UnitType{ToInt(passKind)});
        return hero ? hero->p : -1;
    }
}

const char* QuestHelper::GetRewardColumn(PassSort sort) {
    switch (sort) {
    case PassSort::Battle:
        return "BP_Reward";
    case PassSort::Dark:
        return "DP_Reward";
    default:
        return "Reward";
    }
}

std::vector<Reward> QuestHelper::GetReward(PassSort sort, int passID) {
    const std::string text = ChartManager::GetData(Chart::Chart_Pass, passID, GetRewardColumn(sort));
    // An empty cell returns before the featured hero is considered, so such a row gives nothing at
    // all.
    if (text.empty()) {
        return {};
    }
    std::vector rewards{Reward::GetReward(text)};
    // Row 201 on the Dark track gives two rewards, the chart's own and NEW_HERO; on another track
    // it gives only the chart's.
    if (sort == PassSort::Dark && (passID == kNewHeroRow || passID == kSubHeroRow)) {
        const UnitType hero = passID == kNewHeroRow ? HeroHelper::NEW_HERO : HeroHelper::SUB_HERO;
        rewards.push_back(Reward::GetReward(RewardType::Hero, 1, ToInt(hero)));
    }
    return rewards;
}

}  // namespace game
