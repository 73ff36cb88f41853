/*
 * Answers questions that combine the player's records with the charts and the remote
 * configuration, and stores nothing itself. Package contents are filtered by the current event
 * ticket, event times all derive from one configured end date, and each pass kind is sent to the
 * record that holds its score.
 */
#include "game/player/quest_rules.h"

#include "game/catalogue/map_helper.h"
#include "game/catalogue/quest_helper.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"
#include "game/player/reward_tables.h"

namespace game {

namespace {

int NormalStagesWon(const QuestData::Map* map) {
    std::optional<int> highestWon;
    if (map) {
        for (const QuestData::Map::Stage& stage : map->l_s) {
            // An empty optional compares below every number, so a won stage with id 0 is still
            // counted. Stages played but never won are passed over.
            if (stage.w > 0 && stage.id > highestWon) {
                highestWon = stage.id;
            }
        }
    }
    return highestWon ? MapHelper::GetStage(*highestWon) + 1 : 0;
}

}  // namespace

std::vector<Reward> QuestRules::GetPackageRewards(ShopID shopID) {
    std::vector<Reward> rewards = RewardTables::GetPackageRewards(shopID);
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_Shop, shopID);
    // Only event packages are filtered; the rest keep their tickets. Rewards other than tickets
    // stay in either case.
    if (row.Has("Pack_Type") && row.Int("Pack_Type") == ToInt(PackageType::Event)) {
        std::erase_if(rewards, [](const Reward& reward) {
            return QuestHelper::IsEventTicket(reward.rewardType) &&
                   reward.rewardType != QuestHelper::EventTicket();
        });
    }
    return rewards;
}

DateTime QuestRules::EventTime() {
    return MainUiHelper::StringToDateTime(AssetManager::GetConfig().ev_bingo_end);
}

TimeSpan QuestRules::GetEventLeftTime(DateTime serverTime) {
    return EventTime() - serverTime;
}

bool QuestRules::IsEventEnd(DateTime serverTime) {
    // At the exact end time the event still counts as running.
    return GetEventLeftTime(serverTime) < TimeSpan::Zero();
}

int QuestRules::GetPassScore(PassKind passKind) {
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
    // The remaining kinds share their numbers with hero unit types, so a new kind that is no hero
    // needs its own case above.
    default:
        const HeroData::Hero* hero = HeroData::info().GetHero(UnitType{ToInt(passKind)});
        return hero ? hero->p : -1;
    }
}

}  // namespace game
