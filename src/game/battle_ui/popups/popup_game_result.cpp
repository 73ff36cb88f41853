/*
 * Turns the end of a battle into a saved result, a reward screen and, on ranked maps, leaderboard
 * postings. SetUi drives it all: it saves the result, shows the rewards, picks the buttons and
 * posts the record. Postings that the server refuses gather in `unsent` until a retry sends them
 * again. Both buttons lead to the lobby, and the ad button doubles the pending result on the way.
 */
#include "game/battle_ui/popups/popup_game_result.h"

#include <algorithm>

#include "engine/platform/device.h"
#include "engine/ui/label.h"
#include "game/battle/control/coop_partner.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle_ui/auto_play.h"
#include "game/battle_ui/battle_ads.h"
#include "game/battle_ui/popups/popup_in_game_option.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/player/game_result.h"
#include "game/player/rank_data.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"

namespace game {
namespace {

constexpr float kButtonsDelay = 0.675f;
constexpr float kAutoConfirmDelay = 1.5f;

// Any result not listed gets the default text, a win included, since SetUi asks for a reason
// whatever the outcome.
std::string_view DefeatReason(EndResult endResult) {
    switch (endResult) {
    case EndResult::DefeatByOther:
        return "Str_OthersNexusHPZero";
    case EndResult::DefeatByBossTimer:
        return "Str_BossTimerEnd";
    case EndResult::MonNumExceed:
        return "Str_MonNumExceed";
    case EndResult::GiveUp:
        return "Str_GaveUp";
    case EndResult::PartnerLeft:
        return "Str_OtherPlayerLeft";
    default:
        return "Str_NexusHPZero";
    }
}

bool CountsForRanking(const OutGameData& battle) {
    using enum MapType;
    constexpr std::array kRanked{Stage_1,     Rank_4Way, Rank_BossDeal, AutoChess,
                                 TopToBottom, Medusa,    Ice,           Multi_1};
    // Yesterday's dungeon has no place on today's board.
    if (battle.mapType == DailyDungeon) {
        return ServerManager::GetServerTime().Day() == battle._time.Day();
    }
    // A map that is neither the daily dungeon nor in the list still has its result shown and
    // saved, but posts nothing.
    return std::ranges::count(kRanked, battle.mapType) > 0;
}

// Keeps only the `t` of each entry, in the same order; an empty list stays empty.
template <class Entry>
auto TypesOf(const std::vector<Entry>& entries) {
    std::vector<decltype(Entry::t)> types;
    std::ranges::transform(entries, std::back_inserter(types), &Entry::t);
    return types;
}

// The wave and the record come from the result, nearly everything else from the battle's own data.
RankData RecordOf(const OutGameData& battle, const GameResult& result) {
    RankData record;
    record.t = battle.mapType;
    record.h = battle._hero.t;
    record.sk = battle._skin;
    record.l_p = TypesOf(battle.l_pets);
    record.l_t = TypesOf(battle.l_eTowers);
    record.l_h = TypesOf(battle.l_house);
    record.l_i = TypesOf(battle.l_items);
    record.n = battle._nick;
    record.w = result.wave;
    record.l = battle._accountLv;
    record.h_l = battle._hero.lv;
    // Posted one higher than the battle holds it: stage 0 goes out as 1.
    record.s = battle.stage + 1;
    record.r = result.record;
    record.la = static_cast<SystemLanguage>(battle._lan);
    record.v = Device::appVersion();
    // A co-op entry names the partner beside the player.
    if (battle.mapType == MapType::Multi_1) {
        // Without a partner `e` is left as it was, and the record is posted all the same.
        if (const std::optional<RankData::Multi> partner = CoopPartner::Get()) {
            record.e = ToJson(*partner);
        }
    }
    return record;
}

}  // namespace

REGISTER_COMPONENT(Popup_GameResult);

void Popup_GameResult::Load(const Element& element) {
    UIPopUp::Load(element);
    // The list starts with the one cell of the layout; ShowCell supplies the others as ShowRewards
    // asks for them.
    listRewardElements = {node()->FindInChildren<UiRewardElement>()};
    oNoRewards = node()->Find("oNoRewards");
    _winOrLose = node()->Find<OnOff>("winOrLose");
    oBts = node()->Find("oBts");
    _listTowerDps = {node()->FindInChildren<UiTowerDPS>()};
    oBtn_x1 = node()->Find("oBtn_x1");
    oBtn_Ads = node()->Find("oBtn_Ads");
    tDefeatReason = node()->Find<Label>("tDefeatReason");
    Expose("OnClick_Confirm", &Popup_GameResult::OnClick_Confirm);
    Expose("OnClick_Ads", &Popup_GameResult::OnClick_Ads);
}

void Popup_GameResult::ShowUI() {
    UIPopUp::ShowUI();
    // A finger that was still playing must not dismiss the result.
    oBts->SetActive(false);
    // The unscaled clock brings the buttons back even if the battle's time stands still.
    Timer::After(
        this, kButtonsDelay, [this] { oBts->SetActive(true); }, Clock::Unscaled);
    Popup_InGameOption::ShowDPS(_listTowerDps);
}

// A confirm still waiting must not press a button once the popup is hidden.
void Popup_GameResult::OnHidden() {
    autoConfirm.Cancel();
}

void Popup_GameResult::SetUi(EndResult endResult) {
    const OutGameData& battle = GameManager::_outGameData();
    const bool won = endResult == EndResult::Win;
    _winOrLose->Set(won);
    tDefeatReason->SetKey(DefeatReason(endResult));
    Sound_Manager::Play_Sound(won ? "Win" : "Defeat");

    GameResult result = GameManager::GetResult(endResult);
    // Saving comes before any button can act, because OnClick_Ads works on the pending result and
    // not on this local one.
    result.Save();
    ShowRewards(result);
    // A player without advertisements takes the doubled reward by the other button, which the first training
    // has not: there the plain one stays, so that the result always has a way out.
    oBtn_x1->SetActive(!battle._noAds || battle.IsTuto());
    // With advertisements and rewards both buttons show; with advertisements but no rewards, only
    // the plain one. A player without advertisements sees only this one, rewards or not, and the
    // training shows only the plain one.
    oBtn_Ads->SetActive((!result.listRewards.empty() || battle._noAds) && !battle.IsTuto());
    if (CountsForRanking(battle)) {
        PostRecord(result);
    }
    if (won && IsAutoPlay()) {
        // The choice is made when the timer fires: the plain button if it is shown, otherwise the
        // ad button, which is the case for a player without advertisements. A defeat waits for the
        // player even under auto-play.
        autoConfirm = Timer::After(
            this, kAutoConfirmDelay, [this] { oBtn_x1->IsActiveSelf() ? OnClick_Confirm() : OnClick_Ads(); },
            Clock::Unscaled);
    }
}

void Popup_GameResult::ShowRewards(const GameResult& result) {
    constexpr float kPopSeconds = 0.25f;
    constexpr float kStagger = 0.06f;
    HideCells(listRewardElements);
    oNoRewards->SetActive(result.listRewards.empty());
    for (size_t i = 0; i < result.listRewards.size(); ++i) {
        UiRewardElement* cell = ShowCell(listRewardElements, i);
        cell->SetReward(result.listRewards[i]);
        // Cells are reused, so a tween left from an earlier showing is stopped before the scale is
        // reset; otherwise both would drive the same scale.
        Tween::KillAll(cell->node());
        cell->node()->SetLocalScale(0.01f);
        // The cells pop up one after another: the first starts at 0.25 s, the third at 0.25 + 2 *
        // 0.06 = 0.37 s and is full size at 0.62 s.
        Tween::Scale(cell->node(), 1, kPopSeconds)
            .SetDelay(kPopSeconds + kStagger * static_cast<float>(i))
            .SetEase(Ease::OutBack)
            .Unscaled();
    }
}

void Popup_GameResult::PostRecord(const GameResult& result) {
    // Drops what an earlier posting left behind, so that a retry sends only this result.
    unsent.clear();
    const auto rankType =
        static_cast<RankType>(ChartManager::GetDataInt(Chart::Chart_MapManager, result.mapID, "Rank"));
    const std::string json = RecordOf(GameManager::_outGameData(), result).ToJson();
    Rank(rankType, result.record, json);
    // This board has a second one beside it, which gets the same score and the same json.
    if (rankType == RankType::Stage_Normal_1) {
        Rank(RankType::Stage_Normal_All, result.record, json);
    }
}

// Sends one score to one board. A score of zero or less, or a missing server or server record,
// ends it quietly: no retry is offered, as there was no attempt.
void Popup_GameResult::Rank(RankType rankType, std::int64_t score, const std::string& json) {
    if (score <= 0 || !ServerManager::Exists() || !ServerManager::HasRecord()) {
        return;
    }
    const RankTier tier = ServerManager::Get().quest.GetTier(rankType);
    // The answer comes through a callback, so the closure holds its own copy of `json`, which is
    // only a reference here, ready for a retry.
    ServerManager::instance().LeaderboardPlayerRecord(rankType, tier, score, json, this,
                                                      [=, this](bool recorded) {
                                                          if (!recorded) {
                                                              OfferRetry({rankType, score, json});
                                                          }
                                                      });
}

// A stage posts to two boards, but there is one dialog: its retry sends all that have failed.
void Popup_GameResult::OfferRetry(Posting failed) {
    unsent.push_back(std::move(failed));
    const auto retry = [this] {
        // The list is emptied before the loop, since Rank can lead back to OfferRetry and push
        // into `unsent` while the loop runs. If two postings are sent again and one fails,
        // `unsent` then holds just that one.
        for (const Posting& posting : std::exchange(unsent, {})) {
            Rank(posting.rankType, posting.score, posting.json);
        }
    };
    ShopPopups::NetworkError(this, retry, {}, "Str_Fail_Rank");
}

void Popup_GameResult::OnClick_Confirm() {
    SceneManager::Change_Scene_Sync(SceneManager::kLobby);
}

void Popup_GameResult::OnClick_Ads() {
    // Without a pending result there is nothing to double, so the press is ignored.
    if (!GameResult::IsPending()) {
        return;
    }
    // The player has taken over from auto-play.
    autoConfirm.Cancel();
    // Hidden at once, so that a second press cannot ask for another ad while the first one runs.
    oBtn_Ads->SetActive(false);
    BattleAds::ShowRewarded(this, AdType::Reward_Stage, [this](bool rewarded) {
        // The popup may have been closed by the time the ad ends, hence the second condition.
        if (rewarded && IsActive()) {
            GameResult result = *GameResult::Pending();
            result.DoubleAD();
            // The doubled result has to be saved before the scene changes, because this copy ends
            // with the callback.
            result.Save();
            OnClick_Confirm();
        }
    });
}

}  // namespace game
