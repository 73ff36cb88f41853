/*
 * Shows the guild leaderboards, one per tab, and lets the guild master submit the guild's records.
 * ShowUI and the tab handler both go through UpdateUi, which draws a board from the cache while it
 * is fresh and otherwise asks the server through Read. Replies arrive later, so each one carries
 * the type it was asked for and is drawn only if that tab is still selected. Submitting empties
 * the cache, so the boards are read anew.
 */
#include "game/guild/screens/guild_ranking.h"

#include <algorithm>

#include "engine/scene/element.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/guild_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/guild/guild_display.h"
#include "game/player/fields.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_life.h"
#include "game/player/rank_data.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"

namespace game {

namespace {

constexpr RankTier kGuildTier{0};
constexpr std::int64_t kCacheMinutes = 1;

}  // namespace

REGISTER_COMPONENT(UiGuildRankingElement);

void UiGuildRankingElement::Load(const Element& element) {
    Component::Load(element);
    tRank = node()->Find<Label>("tRank");
    tName = node()->Find<Label>("tName");
    tScore = node()->Find<Label>("tScore");
    tLv = node()->Find<Label>("tLv");
    imgCrest = node()->Find<Image>("crest");
    imgFlag = node()->Find<Image>("flag");
}

void UiGuildRankingElement::SetUi(int rank, const GuildRankData& data) {
    rankData = data;
    tRank->SetText(Format("{0}", rank));
    // These two boards rank by a time, so the score is drawn as a duration; the other types show
    // it as guild points.
    const bool timed = data.t == RankType::Guild_Dungeon_1_Average || data.t == RankType::Guild_Dungeon_1_Max;
    tScore->SetText(timed ? UiTexts::GetTimeString(data.s) : Lan::Format("Str_GuildPoint", data.s));
    tName->SetText(data.n);
    imgFlag->SetSprite(UserOption::GetCountryResource(data.la));
    const int lv = GuildHelper::GetGuildLv(data.p);
    imgCrest->SetSprite(GuildDisplay::GetIcon(lv));
    tLv->SetText(Lan::Format("Str_Lv", lv));
}

REGISTER_COMPONENT(Popup_GuildRanking);

void Popup_GuildRanking::Load(const Element& element) {
    UIPopUp::Load(element);
    // One tab for each, in this order.
    l_types = {RankType::Guild_Lv, RankType::Guild_Dungeon_1_Average, RankType::Guild_Dungeon_1_Max,
               RankType::Guild_Dungeon_2_Average};
    tabs_ = node()->Get<TabView>();
    // The tab number indexes l_types directly, so the order of the tabs in the layout has to match
    // that list; at() throws for a tab beyond it.
    tabs_->changed.Add(this, [this](int tab) { UpdateUi(l_types.at(tab)); });
    listElements = {node()->Find<UiGuildRankingElement>("guild")};
    oBtnUpdate = node()->Find("record");
    oEmpty = node()->Find("oEmpty");
    Expose("OnClick_UpdateRank", &Popup_GuildRanking::OnClick_UpdateRank);
}

void Popup_GuildRanking::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi(rankType);
}

void Popup_GuildRanking::UpdateUi(RankType type) {
    // The position in l_types is the tab number, so Guild_Dungeon_1_Max selects tab 2. Selecting
    // without notifying matters because the changed handler calls this method again. A type
    // missing from l_types would give 4, one past the last tab.
    tabs_->SelectWithoutNotify(static_cast<int>(std::ranges::find(l_types, type) - l_types.begin()));
    HideCells(listElements);
    oEmpty->SetActive(false);
    rankType = type;
    oBtnUpdate->SetActive(GuildCache::info() && GuildCache::info()->IsGuildMaster());
    const DateTime now = ServerManager::GetServerTime();
    const auto cached = _dictCache.find(type);
    // An entry 59 seconds old is still drawn from the cache; at 60 seconds the board is read
    // again.
    if (cached != _dictCache.end() && (now - cached->second.serverTime).TotalMinutes() < kCacheMinutes) {
        Show(cached->second);
        return;
    }
    Read(type, now);
}

// The age of a cached board counts from `now`, taken when the request is made and not when the
// reply comes.
void Popup_GuildRanking::Read(RankType type, DateTime now) {
    PopUpManager::Network(true);
    ServerManager::instance().LeaderboardPlayerRange(
        type, kGuildTier, this, [this, type, now](const auto& rows) {
            PopUpManager::Network(false);
            if (rows) {
                // A failed read with an older copy at hand falls through and shows that copy. Its
                // old time stays, so the next visit to the tab tries the server again. Only a
                // board never read, or dropped since, leads to the error popup with its retry.
                _dictCache[type] = {*rows, now};
            } else if (!_dictCache.contains(type)) {
                ShopPopups::NetworkError(this, [this, type] { Read(type, ServerManager::GetServerTime()); });
                return;
            }
            // The player may have changed tabs while waiting; the reply is then only cached.
            if (rankType == type) {
                Show(_dictCache[type]);
            }
        });
}

void Popup_GuildRanking::Show(const Cache& cache) {
    HideCells(listElements);
    size_t shown = 0;
    for (const services::LeaderboardEntry& row : cache.data) {
        GuildRankData data;
        try {
            data = FromJson<GuildRankData>(row.ExtraData);
        } catch (const std::exception& error) {
            // A row that cannot be read ends the list.
            Log::Warning("A guild's ranking is unreadable: {}", error.what());
            break;
        }
        // Cells are filled without gaps: if the third of five rows is unreadable, two cells show
        // and oEmpty stays hidden. If the first one is, oEmpty appears.
        ShowCell(listElements, shown++)->SetUi(row.Rank, data);
    }
    oEmpty->SetActive(shown == 0);
}

void Popup_GuildRanking::OnClick_UpdateRank() {
    GuildCache* guild = GuildCache::info();
    // Asked again here because the button's visibility dates from the last UpdateUi, and the guild
    // or its master may have changed since.
    if (!guild || !guild->IsGuildMaster()) {
        return;
    }
    const std::string recordId = guild->GuildUid;
    for (const GuildRankData& record : GuildLife::GetRankRecords(*guild, ServerManager::GetServerTime())) {
        PopUpManager::Network(true);
        ServerManager::instance().LeaderboardPlayerRecord_Guild(
            record.t, kGuildTier, record.s, ToJson(record), recordId, this,
            [this, type = record.t](bool done) {
                PopUpManager::Network(false);
                if (!done) {
                    ToastManager::SetText(Lan::Get("Network_Error"));
                    return;
                }
                if (rankType == type && PopUpManager::IsPopupShowing(PopUpState::Popup_GuildRanking)) {
                    // The board may have been read again between the click and this reply, so its
                    // entry is dropped first; otherwise UpdateUi would find it fresh and draw the
                    // standing from before the record.
                    _dictCache.erase(type);
                    UpdateUi(type);
                }
            });
    }
    // Every tab reads its board again.
    _dictCache.clear();
}

}  // namespace game
