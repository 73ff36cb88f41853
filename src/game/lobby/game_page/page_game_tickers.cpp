/*
 * Works out the red dots for the features reached from the game page. CheckTicker calls one helper
 * per group, and hands the same moment to those that depend on time. Nearly every dot is given its
 * fresh result, on or off, so calling it again also clears dots that are no longer due. The dots
 * for storage, new heroes and hero levels are set in the page's UpdateUi instead.
 */
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/quest_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/red_dots.h"
#include "game/lobby/game_page/page_game.h"
#include "game/lobby/lobby.h"
#include "game/player/cost_data.h"
#include "game/player/guild_life.h"
#include "game/player/quest_data.h"
#include "game/player/quest_rules.h"

namespace game {
namespace {

void CheckQuests() {
    // Another quest list only needs a row here. Its sort must have a list in the record, because
    // the loop uses the result of GetQuest without a test.
    constexpr std::pair<TickerType, QuestSort> kLists[]{
        {TickerType::Daily, QuestSort::Daily},
        {TickerType::Weekly, QuestSort::Weekly},
        {TickerType::Achievement, QuestSort::Achievement},
        {TickerType::NewHeroGrowthMission, QuestSort::HNewGrowth},
        {TickerType::SeasonPassQuest, QuestSort::SeasonPass},
        {TickerType::Event2M, QuestSort::Event2M},
    };
    for (const auto& [dot, sort] : kLists) {
        RedDots::SetTicker(dot, QuestData::info().GetQuest(sort)->IsTicker());
    }
}

void CheckEvent() {
    QuestData& quest = QuestData::info();
    // Only the dots of the running event are set; those of the other events stay as they were.
    switch (QuestHelper::eType) {
    case QuestHelper::EventType::Bingo:
        RedDots::SetTicker(TickerType::BingoMission, quest.bingo13.mission.IsTicker());
        RedDots::SetTicker(TickerType::BingoExtraReward, quest.bingo13.IsAbleToGetExtraBox());
        break;
    case QuestHelper::EventType::Roulette:
        RedDots::SetTicker(TickerType::RouletteMission, quest.roulette.mission.IsTicker());
        break;
    case QuestHelper::EventType::Board:
        RedDots::SetTicker(TickerType::BoardMission, quest.board13.mission.IsTicker());
        break;
    }
}

void CheckPass(TickerType dot, PassKind kind) {
    // The pass holds what was fetched and the rules supply the score, so both are looked up by the
    // same kind.
    RedDots::SetTicker(
        dot, QuestData::info().GetPass(kind).IsPassRewardAble(kind, QuestRules::GetPassScore(kind)));
}

void CheckPasses() {
    constexpr int kHeroPassDots = 1000;
    // This pass has a check of its own that needs neither kind nor score, so it does not go
    // through CheckPass.
    RedDots::SetTicker(TickerType::SeasonPass, QuestData::info().sp24.IsPassRewardAble());
    CheckPass(TickerType::StagePass, PassKind::NormalStage);
    CheckPass(TickerType::LvPass, PassKind::Level);
    CheckPass(TickerType::EventPass, PassKind::Event);
    CheckPass(TickerType::MedusaPass, PassKind::Medusa);
    CheckPass(TickerType::PenguinPass, PassKind::Penguin);
    CheckPass(TickerType::AdReward, PassKind::Ad);
    for (const UnitType hero : HeroHelper::HPass) {
        // A hero's number serves twice: as the pass kind as it stands, and for the dot with 1000
        // added. Hero 12 would have pass kind 12 and dot 1012.
        CheckPass(TickerType{kHeroPassDots + ToInt(hero)}, PassKind{ToInt(hero)});
    }
}

// Free things that have not been fetched in their current period.
void CheckFreeOffers(DateTime now) {
    // A count of 0 at this moment means that the offer has not been used in its period.
    const auto isUnused = [now](TimerType timer) { return CostData::info().GetTimerCount(timer, now) <= 0; };
    RedDots::SetTicker(TickerType::EventShopAd, isUnused(TimerType::EventShopAD));
    // The season shop must have opened as well, otherwise the dot would point to a shop that the
    // player cannot enter.
    RedDots::SetTicker(TickerType::SeasonGrowthShopAD,
                       Lobby::IsNormalStageOpen(TutoType::SeasonGrowth) && isUnused(TimerType::SeasonShopAD));
    RedDots::SetTicker(TickerType::Goblin_Daily, isUnused(TimerType::Goblin_Daily));
    RedDots::SetTicker(TickerType::Goblin_Weekly, isUnused(TimerType::Goblin_Weekly));
    RedDots::SetTicker(TickerType::Goblin_Monthly, isUnused(TimerType::Goblin_Monthly));
}

// After any purchase from the store there is a gift a day, for three days, once the shop is open.
bool IsFirstPurchaseGiftDue(DateTime now) {
    if (!Lobby::IsOpen(TutoType::Shop)) {
        return false;
    }
    const CostData& wallet = CostData::info();
    const bool hasPurchased = std::ranges::any_of(wallet.l_Shop, [](const CostData::Shop& bought) {
        // The id is looked up before its column is read, so a record of an item that has left the
        // chart is passed over. Items without a "pID" do not count as a purchase.
        return ChartManager::IsIDExist(Chart::Chart_Shop, bought.t) &&
               ChartManager::IsValue(Chart::Chart_Shop, bought.t, "pID");
    });
    const CostData::Timer* lastGift = wallet.GetTimer(TimerType::FirstBuy);
    // Without a timer no gift has been fetched yet, so the first is due at once. After that, each
    // waits until the day of the last one is over, and a count of 3 ends the series.
    return hasPurchased && wallet.GetEtc(EtcType::FirstPurchase) < Page_Game::kFirstPurchaseGifts &&
           (!lastGift || lastGift->GetLeftTimeToNextDay(now) <= TimeSpan::Zero());
}

}  // namespace

void Page_Game::CheckTicker(DateTime now) {
    CheckQuests();
    GuildLife::CheckTicker();
    RedDots::SetTicker(TickerType::Attend_0, QuestData::info()._n.IsAbleToGet(now));
    RedDots::SetTicker(TickerType::Attend_1, QuestData::info()._c.IsAbleToGet(now));
    CheckEvent();
    CheckPasses();
    CheckFreeOffers(now);
    RedDots::SetTicker(TickerType::FirstBuy, IsFirstPurchaseGiftDue(now));
}

}  // namespace game
