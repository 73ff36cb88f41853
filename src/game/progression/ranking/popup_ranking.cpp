/*
 * Shows a leaderboard for one kind of ranked play and one league, with the player's own entry, a
 * countdown and a league picker. Tabs, the picker and outside callers all end in UpdateUi, which
 * resets the popup and then draws from _dictCache or calls Request. Request reads the top rows and
 * the player's record in parallel, stores them under the pair of type and league, and has
 * ShowCache draw them if that board is still the one on show. rankType and rankTier name the
 * current board and must be set before these steps run.
 */
#include "game/progression/ranking/popup_ranking.h"

#include "engine/core/log.h"
#include "engine/scene/element.h"
#include "engine/scene/timers.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/catalogue/map_helper.h"
#include "game/display/hero_display.h"
#include "game/display/map_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/quest_data.h"
#include "game/player/rank_data.h"
#include "game/player/user_option.h"
#include "game/progression/ranking/popup_rank_profile.h"
#include "game/progression/ranking/popup_ranking_reward.h"
#include "game/progression/ranking/ranking_display.h"

namespace game {

namespace {

// Age is counted from the moment a request started: one sent at 12:00:00 still serves at 12:00:59,
// and at 12:01:00 the board is read again.
constexpr TimeSpan kCacheLife = TimeSpan::FromMinutes(1);
constexpr int kTopRows = 100;

// Turns a parse failure into an empty result, so one unreadable row does not stop the rest of the
// board from being drawn.
std::optional<RankData> ReadRankData(const std::string& text) {
    try {
        return RankData::FromJson(text);
    } catch (const std::exception& error) {
        Log::Warning("A leaderboard row that is no record: {}", error.what());
        return std::nullopt;
    }
}

void ShowFlag(Image* flag, SystemLanguage language) {
    flag->node()->SetActive(language != SystemLanguage::Unknown);
    if (language != SystemLanguage::Unknown) {
        flag->SetSprite(UserOption::GetCountryResource(language));
    }
}

// Boards that all leagues share. The daily trial has a board for the first league alone, which everyone
// reads whatever their league.
bool HasNoLeague(RankType type) {
    return type == RankType::Stage_Normal_All || type == RankType::Multi_1 || type == RankType::Daily;
}

}  // namespace

// Rows.

REGISTER_COMPONENT(UiRankingElement);

void UiRankingElement::Load(const Element& element) {
    Component::Load(element);
    tRank = node()->Find<Label>("tRank");
    tNick = node()->Find<Label>("tNick");
    tLevel = node()->Find<Label>("tLevel");
    tScore = node()->Find<Label>("tScore");
    tEtc = node()->Find<Label>("tEtc");
    hero = node()->Find<Image>("hero");
    flag = node()->Find<Image>("flag");
    Expose("OnClick_Info", &UiRankingElement::OnClick_Info);
    Expose("OnClick_Element", [] {});
}

void UiRankingElement::SetUi(int rank, const RankData* data) {
    tRank->SetText(Format("{0}", rank));
    // Null stands for a ranked entry whose record could not be read. Clearing rankData leaves
    // OnClick_Info with nothing to open.
    if (!data) {
        rankData.reset();
        tNick->SetText("-");
        tLevel->SetText(Lan::Format("Str_Lv", -1));
        return;
    }
    // A copy is kept because the caller's record is a local that is gone by the time the row is
    // pressed.
    rankData = *data;
    tNick->SetText(data->n);
    tLevel->SetText(Lan::Format("Str_Lv", data->l));
    tScore->SetText(MapDisplay::GetRankRecord(data->t, static_cast<double>(data->r)));
    tEtc->SetText("");
    hero->SetSprite(HeroDisplay::GetHeroIcon(data->h));
    hero->SetEnabled(true);
    ShowFlag(flag, data->la);
}

// Call it after SetUi, which empties this label whenever it gets a record.
void UiRankingElement::SetEtc(const std::string& text) {
    tEtc->SetText(text);
}

void UiRankingElement::OnClick_Info() {
    if (rankData) {
        PopUpManager::Show<Popup_RankProfile>()->SetUi(*rankData);
    }
}

REGISTER_COMPONENT(UiRankingElement_Mutl);

void UiRankingElement_Mutl::Load(const Element& element) {
    UiRankingElement::Load(element);
    tPartner = node()->Find<Label>("tPartner");
    partnerFlag = node()->Find<Image>("partnerFlag");
}

void UiRankingElement_Mutl::SetUi(int rank, const RankData* data) {
    UiRankingElement::SetUi(rank, data);
    if (!data) {
        return;
    }
    std::optional<RankData::Multi> partner;
    // The partner is JSON text inside the player's own record. Empty and unreadable text both end
    // as no companion, with the partner's flag hidden.
    if (!data->e.empty()) {
        try {
            partner = FromJson<RankData::Multi>(data->e);
        } catch (const std::exception& error) {
            Log::Warning("A co-op partner that is no record: {}", error.what());
        }
    }
    if (!partner) {
        tPartner->SetText(Lan::Get("Str_NoCompanion"));
        partnerFlag->node()->SetActive(false);
        return;
    }
    tPartner->SetText(Lan::Format("Str_Colleague", partner->n));
    ShowFlag(partnerFlag, partner->la);
}

// The board.

REGISTER_COMPONENT(Popup_Ranking);

void Popup_Ranking::Load(const Element& element) {
    RankingScreen::Load(element);
    normalList = node()->Find("list");
    for (UiRankingElement* row : normalList->AllInChildren<UiRankingElement>()) {
        listElements.emplace_back(row);
    }
    // The co-op list, the tabs and the tab scroller are optional, so one class can drive layouts
    // with and without them. A layout with list_pvp also needs uiElement_me_pvp, because ShowCache
    // uses it without a check.
    if (Node* list = node()->TryFind("list_pvp")) {
        pvpList = list;
        for (UiRankingElement* row : list->AllInChildren<UiRankingElement>()) {
            listElements_pvp.emplace_back(row);
        }
    }
    uiElement_me = node()->Find<UiRankingElement>("uiElement_me");
    uiElement_me_pvp = node()->TryFind<UiRankingElement>("uiElement_me_pvp");
    tabScroll = node()->TryFind<ScrollView>("tabScroll");
    // A board with tabs has one for each kind of ranked play, which says which in its OnOff.
    if (TabView* tabs = node()->TryGet<TabView>()) {
        tabs_ = tabs;
        // The tab's position says nothing about its board: the RankType is the number in its
        // OnOff, which TabOf searches in the other direction.
        tabs->changed.Add(this, [this](int tab) { ShowRank(RankType{tabs_->Tab(tab)->Get<OnOff>()->etc}); });
    }
    dropDown = node()->Find<Dropdown>("dropDown");
    dropDown->changed.Add(this, [this](int entry) { DropDownChanged(entry); });
    uiTimeFlow = node()->Find<UiTimeFlow>("timeFlow");
    tLeftTime = node()->Find<Label>("tLeftTime");
    oLeftTime = node()->Find("oLeftTime");
    tEmpty = node()->Find<Label>("tEmpty");
    tLeague = node()->Find<Label>("tLeague");
    oReward = node()->Find("oReward");
    oLeague = node()->Find("oLeague");
    Expose("OnClick_RankingReward", &Popup_Ranking::OnClick_RankingReward);
}

void Popup_Ranking::ShowUI() {
    RankingScreen::ShowUI();
    ShowFirstBoard();
}

void Popup_Ranking::ShowFirstBoard() {
    // Whoever opened it usually names a board at once; if nobody does, the last one shows.
    boardNamed = false;
    // Waiting a frame lets the opener call ShowRank or UpdateUi first; UpdateUi sets boardNamed,
    // so the remembered board is not loaded as well.
    Timer::NextFrame(this, [this] {
        if (!boardNamed) {
            ShowRank(rankType);
        }
    });
}

std::optional<int> Popup_Ranking::TabOf(RankType type) const {
    // Without tabs the loop does not run and the result is empty, so a result with a value also
    // proves that tabs_ is set. UpdateUi relies on this when it switches the tab of
    // Stage_Normal_All.
    for (int tab = 0; tabs_ && tab < tabs_->Count(); ++tab) {
        if (tabs_->Tab(tab)->Get<OnOff>()->etc == ToInt(type)) {
            return tab;
        }
    }
    return std::nullopt;
}

void Popup_Ranking::ShowRank(RankType type) {
    // Opens the board at the player's own league; other leagues are reached through the picker.
    UpdateUi(type, QuestData::info().GetTier(type));
}

void Popup_Ranking::DropDownChanged(int entry) {
    // Entries of the picker and of l_dropDowns share their indexes; an index outside the list is
    // ignored.
    if (entry >= 0 && entry < std::ssize(l_dropDowns)) {
        UpdateUi(rankType, l_dropDowns[entry]);
    }
}

void Popup_Ranking::OnClick_RankingReward() {
    PopUpManager::Show<Popup_RankingReward>()->SetUi(rankType, rankTier, myRank);
}

void Popup_Ranking::UpdateUi(RankType type, RankTier tier) {
    boardNamed = true;
    rankType = type;
    rankTier = tier;
    if (tabs_) {
        const std::optional<int> tab = TabOf(type);
        // The tab is selected silently, since a notification would start ShowRank from inside this
        // method. A board without a tab leaves none selected.
        tab ? tabs_->SelectWithoutNotify(*tab) : tabs_->SelectNone();
        if (tab && tabScroll) {
            tabScroll->ScrollToShow(tabs_->Tab(*tab)->Get<Toggle>());
        }
    }
    uiElement_me->node()->SetActive(false);
    tEmpty->node()->SetActive(false);
    if (uiElement_me_pvp) {
        uiElement_me_pvp->node()->SetActive(false);
    }
    // Rows of the previous board are hidden before anything is read, so they do not stay on show
    // under the new title while a request runs.
    HideCells(listElements);
    HideCells(listElements_pvp);
    const bool coop = type == RankType::Multi_1 && pvpList;
    normalList->SetActive(!coop);
    if (pvpList) {
        pvpList->SetActive(coop);
    }
    // Stays 0, meaning unranked, until ShowCache has the player's entry; the reward popup is given
    // this value.
    myRank = 0;

    const DateTime now = ServerManager::GetServerTime();
    StartCountdown(now);

    tLeague->node()->SetActive(!HasNoLeague(type));
    tLeague->SetText(Lan::Format("Str_League", RankingDisplay::GetRankTierName(tier)));

    using enum RankType;
    static constexpr RankType kRewarded[] = {Rank_4Way,   Rank_BossDeal, Multi_1, AutoChess,
                                             TopToBottom, Medusa,        Ice,     Daily};
    oReward->SetActive(std::ranges::find(kRewarded, type) != std::end(kRewarded));

    // A player still in the entry league has no other league to look at.
    const RankTier own = QuestData::info().GetTier(type);
    l_dropDowns.clear();
    std::vector<std::string> names;
    if (own != RankTier::Iridium) {
        for (int league = ToInt(RankTier::Challenger); league < ToInt(RankTier::Max); ++league) {
            l_dropDowns.push_back(RankTier{league});
            names.push_back(RankingDisplay::GetRankTierName(RankTier{league}));
        }
    }
    dropDown->SetOptions(names);
    dropDown->node()->SetActive(names.size() > 1 && !HasNoLeague(type));
    oLeague->SetActive(!HasNoLeague(type));
    if (!names.empty()) {
        const auto shown = std::ranges::find(l_dropDowns, tier);
        // Shows the requested league, or the player's own if the requested one is not in the list.
        // Subtracting 1 turns a league into its index only while Challenger, the first entry, has
        // the value 1: league 3 is then entry 2. Setting it silently avoids a second UpdateUi
        // through DropDownChanged.
        dropDown->SetValueWithoutNotify(
            static_cast<int>(shown == l_dropDowns.end() ? ToInt(own) - 1 : shown - l_dropDowns.begin()));
    }
    // The tab for the board of all leagues appears only once the player has left Iridium in
    // Stage_Normal_1.
    if (const std::optional<int> all = TabOf(Stage_Normal_All)) {
        tabs_->Tab(*all)->SetActive(QuestData::info().GetTier(Stage_Normal_1) != RankTier::Iridium);
    }

    const auto cached = _dictCache.find({type, tier});
    // An entry can exist without rows, for example when only the player's own record arrived, so
    // `data` is tested as well as the age.
    if (cached != _dictCache.end() && cached->second.data && now - cached->second.serverTime < kCacheLife) {
        ShowCache(cached->second);
    } else {
        Request(now);
    }
}

void Popup_Ranking::StartCountdown(DateTime now) {
    // The campaign's boards never close, so they have no clock at all.
    const bool seasonless = rankType == RankType::Stage_Normal_1 || rankType == RankType::Stage_Normal_All;
    oLeftTime->SetActive(!seasonless);
    // Disposing before the early return stops the previous board's timer even when the new board
    // has no clock.
    uiTimeFlow->Dispose();
    if (seasonless) {
        return;
    }
    // The daily board runs to the next day, the other timed boards to Sunday night. When the time
    // is up, the same board goes through UpdateUi again and gets a new end.
    const DateTime end =
        rankType == RankType::Daily ? MainUiHelper::GetNextDay(now) : MainUiHelper::GetSundayNight(now);
    tLeftTime->SetText(UiTexts::GetLeftDate(end - now));
    const auto again = [this] { UpdateUi(rankType, rankTier); };
    uiTimeFlow->SetTimer(
        this, end - now, [this](TimeSpan left) { tLeftTime->SetText(UiTexts::GetLeftDate(left)); }, again,
        again);
}

void Popup_Ranking::Request(DateTime startedAt) {
    const std::pair key{rankType, rankTier};
    // Turning from board A to B and back to A while A is still loading sends no second request;
    // the first one's answer draws A. Returning before Network(true) keeps each true paired with
    // the one false sent after both answers.
    if (!pending.insert(key).second) {
        return;
    }
    PopUpManager::Network(true);
    // Both reads go out together; whichever answers second shows what the cache then holds.
    auto answers = std::make_shared<int>(0);
    // Both callbacks hold a copy of this lambda, so the count is shared through a pointer; an int
    // captured by value would be counted separately in each and never reach 2.
    const auto answered = [this, key, answers] {
        if (++*answers < 2) {
            return;
        }
        PopUpManager::Network(false);
        // Released before the check on the current board, or a board the player had left could not
        // be requested again.
        pending.erase(key);
        // The player may have turned to another board meanwhile.
        if (key != std::pair{rankType, rankTier}) {
            return;
        }
        // Rows from an earlier load are still shown if this read failed. Only a board that has
        // never had rows reports the error, and its retry asks for whatever board is current by
        // then.
        const Cache& cache = _dictCache[key];
        if (cache.data) {
            ShowCache(cache);
        } else {
            ShopPopups::NetworkError(this, [this] { Request(ServerManager::GetServerTime()); });
        }
    };
    ServerManager& server = ServerManager::instance();
    server.LeaderboardPlayerRange(
        key.first, key.second, this,
        [this, key, startedAt, answered](const std::optional<std::vector<ServerManager::Entry>>& rows) {
            if (rows) {
                Cache& cache = _dictCache[key];
                cache.data = *rows;
                // An answer of 130 rows is cut to 100 before it is cached.
                if (std::ssize(*cache.data) > kTopRows) {
                    cache.data->resize(kTopRows);
                }
                // Set only when rows arrived, so after a failed read the entry keeps its old time
                // and the next visit tries again.
                cache.serverTime = startedAt;
            }
            answered();
        });
    server.LeaderboardPlayerRecord(key.first, key.second, ServerManager::UserUniqueID(), this,
                                   [this, key, answered](const std::optional<ServerManager::Entry>& me) {
                                       if (me) {
                                           // Without an answer the record from an earlier read is
                                           // kept. The answer is counted either way, or the wait
                                           // would not end.
                                           _dictCache[key].me = *me;
                                       }
                                       answered();
                                   });
}

// The cache must hold rows, which both callers check first. Rows are also expected to be hidden
// already, as UpdateUi does, since none are hidden here beyond the unreadable ones.
void Popup_Ranking::ShowCache(const Cache& cache) {
    const bool coop = rankType == RankType::Multi_1 && pvpList;
    std::vector<Handle<UiRankingElement>>& rows = coop ? listElements_pvp : listElements;
    for (size_t i = 0; i < cache.data->size(); ++i) {
        const ServerManager::Entry& entry = (*cache.data)[i];
        const std::optional<RankData> data = ReadRankData(entry.ExtraData);
        UiRankingElement* row = ShowCell(rows, i);
        if (!data) {
            // The unreadable entry keeps its cell index but stays hidden; the rows after it carry
            // the server's rank, so their numbers do not shift.
            row->node()->SetActive(false);
            continue;
        }
        row->SetUi(entry.Rank, &*data);
        row->SetUi(entry.RecordId);
    }
    myRank = cache.me ? cache.me->Rank : 0;
    UiRankingElement* me = coop ? static_cast<UiRankingElement*>(uiElement_me_pvp)
                                : static_cast<UiRankingElement*>(uiElement_me);
    if (myRank > 0) {
        const std::optional<RankData> data = ReadRankData(cache.me->ExtraData);
        me->node()->SetActive(true);
        // The rank is known even if the record cannot be read, so the player's row then shows the
        // rank with a dash for the name.
        me->SetUi(myRank, data ? &*data : nullptr);
        me->SetUi(cache.me->RecordId);
    }
    // The hint depends on the player having no rank, not on the board being empty, so it can
    // appear together with a full list.
    tEmpty->node()->SetActive(myRank <= 0);
    tEmpty->SetText(RankingDisplay::GetJoinHint(rankType));
}

// The daily dungeon's board.
class Popup_RankingDailyDungeon : public Popup_Ranking {
public:
protected:
    // The board is fixed, so it is shown at once without waiting a frame for the opener to name
    // one.
    void ShowFirstBoard() override { ShowRank(RankType::Daily); }
};
REGISTER_COMPONENT(Popup_RankingDailyDungeon);

}  // namespace game
