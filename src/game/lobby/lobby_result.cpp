/*
 * Sends the pending battle result to the backend and leads the lobby through what follows from the
 * answer. SubmitResult puts up the network overlay, and ResultAnswered either arranges another try
 * or shows the rewards. AfterResult then runs the offers as a chain of steps, the clear package
 * first and the rank package second, with the refresh of the lobby last. Each step gets the next
 * one as a callback and must run it or hand it on, or the chain stops there. An automatic repeat
 * takes the same path, with timers in place of taps.
 */
#include "engine/scene/timers.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/lobby/lobby.h"
#include "game/lobby/pending_result.h"
#include "game/player/game_result.h"
#include "game/player/hero_data.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/reports.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"

namespace game {
namespace {

// How long an automatic repeat shows its rewards, and waits before it tries again.
constexpr float kAutoSeconds = 1.5f;

// A map with daily entries is never repeated: only its card tests the limit and asks for the ad.
bool RepeatsByItself(const GameResult& result) {
    return result.clear && LocalSaving::GetOption().GetAuto(result.mapType) &&
           ChartManager::GetDataInt(Chart::Chart_MapManager, result.mapID, "Limit") <= 0;
}

// The cell lists "package/stage" entries, separated by '|'.
ShopID FindClearPackage(int mapID, int stage) {
    // The pieces below are string views, so the text is held in a local that outlives the loop.
    const std::string offers = ChartManager::GetData(Chart::Chart_MapManager, mapID, "ClearPackage");
    for (const std::string_view offer : Split(offers, '|')) {
        const std::vector<std::string_view> parts = Split(offer, '/');
        // For stage 10, "12/5|14/10" skips the first entry and returns package 14. The size is
        // tested first, so an entry without exactly two parts is passed over before parts[1] is
        // read.
        if (parts.size() == 2 && RequireInt(parts[1]) == stage) {
            return ShopID{RequireInt(parts[0])};
        }
    }
    return ShopID::None;
}

// The first package whose threshold the last battle's record has just passed.
ShopID FindRankPackage(MapType mapType) {
    static const std::map<MapType, PackageType> packagesOf{{MapType::Rank_4Way, PackageType::Map_Rank_1},
                                                           {MapType::Rank_BossDeal, PackageType::Map_Rank_2},
                                                           {MapType::AutoChess, PackageType::Map_Rank_3}};
    const QuestData::Map* progress = QuestData::info().GetMap(mapType);
    if (!progress || !packagesOf.contains(mapType)) {
        return ShopID::None;
    }
    for (const ShopID package : ShopHelper::GetPackageTypes(packagesOf.at(mapType))) {
        const int threshold = ChartManager::GetDataInt(Chart::Chart_Shop, package, "Etc");
        // With r_p at 90 and r at 120, a threshold of 100 or 120 counts as passed, but 90 does
        // not. If several are passed at once, the first in the shop's order wins.
        if (static_cast<std::int64_t>(progress->r_p) < threshold &&
            threshold <= static_cast<std::int64_t>(progress->r)) {
            return package;
        }
    }
    return ShopID::None;
}

void ReportFirstClear(const GameResult& result) {
    const int level = HeroData::info().GetAccountLv();
    AnalyticsManager::SendDesignEvent(Format("Map_{0}", result.mapID), static_cast<float>(level));
    AnalyticsManager::SendDesignEvent("FirstClear", {{"MapID", std::to_string(result.mapID)},
                                                     {"Stage", std::to_string(result.stage)},
                                                     {"AccountLv", std::to_string(level)}});
}

}  // namespace

void Lobby::SubmitResult() {
    if (!GameResult::IsPending()) {
        return;
    }
    PopUpManager::Network(true);
    // The result is copied into the callback, so the answer is handled for the battle that was
    // sent, whatever the pending slot holds by then.
    PendingResult::Submit(this, [this, result = *GameResult::Pending()](const ApiCallBack& answer) {
        PopUpManager::Network(false);
        ResultAnswered(result, answer);
    });
}

void Lobby::ResultAnswered(const GameResult& result, const ApiCallBack& answer) {
    const bool repeat = RepeatsByItself(result);
    if (!answer.success) {
        // A repeating battle tries again by itself after 1.5 seconds; otherwise the error popup
        // holds the retry until the player acts.
        if (repeat) {
            ToastManager::SetText(Lan::Get("Str_RetryExplain"));
            Timer::After(this, kAutoSeconds, [this] { SubmitResult(); });
        } else {
            ShopPopups::NetworkError(this, [this] { SubmitResult(); });
        }
        return;
    }

    // Everything is captured by value, because this step may run from the popup's callback, after
    // `answer` has gone.
    const Step next = [this, result, rewards = answer.listRewards, repeat] {
        AfterResult(result, rewards, repeat);
    };
    // Without rewards there is no popup to carry the callback, so the step runs at once.
    if (answer.listRewards.empty()) {
        next();
        return;
    }
    const Handle<UIPopUp> popup = ShopPopups::ShowRewardPopup(answer.listRewards)->AddCallBack(this, next);
    if (repeat) {
        Timer::After(this, kAutoSeconds, [popup] { PopUpManager::ClosePopUp(popup->state()); });
    }
}

void Lobby::AfterResult(const GameResult& result, const std::vector<Reward>& rewards, bool repeat) {
    try {
        CheckFirstClear(result, [this] { UpdateUi(); });
        // The tickets are tested last, so CheckTickets is not called when no battle would start
        // anyway.
        if (repeat && !isLeaving_ && CheckTickets(result.mapID)) {
            StartGame(result.mapID, result.stage);
        }
        AnalyticsReports::RewardEvent(rewards, ResourceFlow::Source, "gameResult");
    } catch (const std::exception& error) {
        // The exception may have cut the chain before its last step, so the refresh is made here.
        UpdateUi();
        AnalyticsManager::ErrorEvents(error.what());
        Log::Warning("after a battle: {}", error.what());
    }
}

void Lobby::CheckFirstClear(const GameResult& result, Step next) {
    const QuestData::Map* progress = QuestData::info().GetMap(result.mapType);
    const QuestData::Map::Stage* stage = progress ? progress->GetStage(result.mapID, result.stage) : nullptr;
    // The package stays None after a defeat or a later clear, and OfferPackage then goes straight
    // on to the rank check.
    ShopID package = ShopID::None;
    if (result.clear && stage && stage->w == 1) {
        ReportFirstClear(result);
        package = FindClearPackage(result.mapID, stage->s);
    }
    OfferPackage(package, [this, mapType = result.mapType, next = std::move(next)] {
        CheckRankPackage(mapType, next);
    });
}

void Lobby::CheckRankPackage(MapType mapType, Step next) {
    OfferPackage(FindRankPackage(mapType), std::move(next));
}

void Lobby::OfferPackage(ShopID package, Step next) {
    UIPopUp* offer = package == ShopID::None
                         ? nullptr
                         : ShopPopups::AddHotDealAndShowPackagePopup(package, ServerManager::GetServerTime(),
                                                                     /*noPopup=*/isLeaving_);
    // The next step is either handed to the popup or run here, so it is not lost when no offer is
    // shown.
    if (offer) {
        offer->AddCallBack(this, std::move(next));
    } else {
        next();
    }
}

}  // namespace game
