/*
 * Runs the guild's two dungeons from the lobby: the tabs with their weekly track of five rewards,
 * the members' ranking, and the draft that comes before a battle in the second dungeon. Showing a
 * tab reads the members through GuildLife, then sums their contributions from GuildCache and opens
 * the claims that the sum has reached. The ranking sends no read of its own and works on the same
 * cached list. The first dungeon checks the player's current hero and deck against the day's bans;
 * the second spends an entry, drafts a loadout, stores it in Loading::guild2Data and then starts.
 */
#include "game/guild/screens/guild_dungeon.h"

#include <algorithm>

#include "engine/scene/element.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/maps/dungeon_data.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/hero_display.h"
#include "game/display/item_display.h"
#include "game/display/map_display.h"
#include "game/display/tower_display.h"
#include "game/display/unit_display.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/cost_data.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_data.h"
#include "game/player/guild_life.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/map_rules.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"
#include "game/player/tower_data.h"
#include "game/player/tower_deck.h"
#include "game/player/user_option.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// Row of Chart_Mon to which the week's chart offset is added: an offset of 2 gives row 5515.
constexpr int kFirstBoss = 5513;
// The tip counts go to ShowNumbered along with a text key that carries a {0} placeholder, so a
// count has to change together with its numbered texts.
constexpr int kDungeon1Tips = 4;
constexpr int kDungeon2Tips = 3;

// The two dungeons, a tab each.
constexpr std::array kDungeons{MapType::Guild_1, MapType::Guild_2};

// The tabs of the two dungeons are named as their maps are.
void NameTabs(Node* tabs) {
    // Toggles are matched to kDungeons by position, so the tab order in the layout must be
    // Guild_1, then Guild_2. Further toggles keep their own text.
    const std::vector<Toggle*> toggles = tabs->AllInChildren<Toggle>();
    for (size_t i = 0; i < toggles.size() && i < kDungeons.size(); ++i) {
        const std::string name = Lan::Get(
            ChartManager::GetData(Chart::Chart_MapManager, MapHelper::GetMapID(kDungeons[i], 0), "Name"));
        // A toggle may hold several labels, and all of them get the name.
        for (Label* label : toggles[i]->node()->AllInChildren<Label>()) {
            label->SetText(name);
        }
    }
}

// The result points into the given vector, so it must not be kept across a sort or a refill of the
// list. It is null when the player has no entry there.
MemberExtra* FindMine(std::vector<MemberExtra>& members) {
    return FindEntry(members, &MemberExtra::uid, ServerManager::UserUniqueID());
}

}  // namespace

// Each child of "steps" adds one entry to rewards, claims and tThresholds, so the same index means
// the same step in all three. OnCreate and SetGuildInfo use that index on thresholds_ too, so the
// layout may hold at most kSteps children.
void UiGuildDungeon::Load(const Element& element) {
    Component::Load(element);
    tMapName = node()->Find<Label>("tMapName");
    tMapExplain = node()->Find<Label>("tMapExplain");
    tRecord = node()->Find<Label>("tRecord");
    tEntries = node()->Find<Label>("tEntries");
    imgGauge = node()->Find<Image>("gauge");
    for (Node* step : node()->Find("steps")->children()) {
        rewards.emplace_back(step->Find<UiRewardElement>("reward"));
        claims.emplace_back(step->Find("claim"));
        tThresholds.emplace_back(step->Find<Label>("tThreshold"));
    }
    // The layout passes the step as text. It is the zero-based index into claims, not the
    // one-based number used in the chart's column names.
    Expose("OnClick_GetReward", Action([this](const std::string& k) { OnClick_GetReward(RequireInt(k)); }));
    Expose("OnClick_ItemList", &UiGuildDungeon::OnClick_ItemList);
    Expose("OnClick_Ranking", &UiGuildDungeon::OnClick_Ranking);
}

void UiGuildDungeon::OnCreate() {
    imgGauge->SetFill(0);
    tRecord->SetText("");
    for (size_t k = 0; k < rewards.size(); ++k) {
        // Chart columns count from 1 while the steps count from 0: step 0 reads Reward_1 and step
        // 4 reads Reward_5.
        rewards[k]->SetReward(Reward::GetReward(
            ChartManager::GetData(Chart::Chart_ContentsReward, rewardRow_, Format("Reward_{0}", k + 1))));
        tThresholds[k]->SetText(Format("{0}", thresholds_[k]));
    }
    const int mapID = MapID();
    tMapName->SetText(Lan::Get(ChartManager::GetData(Chart::Chart_MapManager, mapID, "Name")));
    tMapExplain->SetText(Lan::Get(ChartManager::GetData(Chart::Chart_MapManager, mapID, "Explain")));
}

int UiGuildDungeon::MapID() const {
    return MapHelper::GetMapID(mapType_, 0);
}

int UiGuildDungeon::Limit() const {
    return MapRules::GetDungeonLimit(MapID());
}

int UiGuildDungeon::UsedToday(DateTime now) const {
    return CostData::info().GetTimerCount(entries_, now);
}

// Shows what is left rather than what is used: with a limit of 3 and one entry used, the label
// reads "2 / 3".
void UiGuildDungeon::ShowEntries(DateTime now) {
    tEntries->SetText(Format("{0} / {1}", Limit() - UsedToday(now), Limit()));
}

void UiGuildDungeon::Show() {
    const DateTime now = ServerManager::GetServerTime();
    ShowEntries(now);
    SetGuildInfo(now);
    node()->SetActive(true);
}

// Fills the part of the tab that depends on the members, once their read has answered. The time is
// taken by the caller and captured, so the weekly checks in the reply use the moment the tab was
// shown.
void UiGuildDungeon::SetGuildInfo(DateTime now) {
    // Claims are hidden before the read, so while it runs, or after it fails, no mark from an
    // earlier visit can be tapped.
    for (const Handle<Node>& claim : claims) {
        claim->SetActive(false);
    }
    PopUpManager::Network(true);
    GuildLife::ReadMembers(this, [this, now](bool read) {
        // Comes before the check of the result, so that the failure path also ends the network
        // state begun above.
        PopUpManager::Network(false);
        if (!read) {
            ToastManager::SetText(Lan::Get("Network_Error"));
            return;
        }
        std::vector<MemberExtra>& members = GuildCache::info()->L_MemberExtra;
        MemberExtra* mine = FindMine(members);
        tRecord->SetText(mine ? OwnRecord(*mine) : "");
        int sum = 0;
        // Contribution runs the member's weekly check on the cached entry itself, which is why the
        // loop needs a non-const reference.
        for (MemberExtra& member : members) {
            sum += Contribution(member, now);
        }
        ShowSum(sum);
        // The player's claimed steps of both dungeons are kept in d, so its timer is checked
        // before Claimed() is read below.
        GuildData::info().d.CheckTimer(now);
        for (size_t k = 0; k < claims.size(); ++k) {
            // A claim shows when the sum has reached its threshold and its index is not in the
            // claimed list. With thresholds from 60 to 300 and a sum of 130, steps 0 and 1
            // qualify; if 0 is already claimed, just step 1 shows.
            claims[k]->SetActive(!Contains(Claimed(), static_cast<int>(k)) && sum >= thresholds_[k]);
        }
        // The gauge is measured against the last threshold and capped at full: 150 of 300 fills
        // half, and 450 still gives 1. Without the casts, integer division would leave it at 0
        // until the last threshold is reached.
        imgGauge->SetFill(std::min(1.f, static_cast<float>(sum) / static_cast<float>(thresholds_.back())));
    });
}

// The claim mark is hidden in the callback given to WaitForRewards, not at the tap. The index is
// captured by value because the answer comes after this method has returned.
void UiGuildDungeon::OnClick_GetReward(int k) {
    API::GetGuildDungeonReward(
        mapType_, k, ServerManager::GetServerTime(),
        ShopPopups::WaitForRewards(this, [this, k] { claims.at(k)->SetActive(false); }));
}

void UiGuildDungeon::OnClick_ItemList() {
    if (auto* drops = OpenPopup<DropListScreen>(PopUpState::Popup_ItemList)) {
        drops->SetUi(ItemAcquisition::Guild_1);
    }
}

void UiGuildDungeon::OnClick_Ranking() {
    if (auto* ranking = OpenPopup<Popup_GuildDungeonRanking>(PopUpState::Popup_GuildDungeonRanking)) {
        ranking->Show(mapType_);
    }
}

REGISTER_COMPONENT(UiGuildDungeon_1);

// The thresholds count boss kills summed over the guild, and 201 is the Chart_ContentsReward row
// that holds the five rewards.
UiGuildDungeon_1::UiGuildDungeon_1()
    : UiGuildDungeon(MapType::Guild_1, TimerType::Dungeon_Guild_1, 201, {60, 120, 180, 240, 300}) {}

void UiGuildDungeon_1::Load(const Element& element) {
    UiGuildDungeon::Load(element);
    imgBanHero = node()->Find<Image>("banHero");
    imgBanTower = node()->Find<Image>("banTower");
    tBossKill = node()->Find<Label>("tBossKill");
    Expose("OnClick_GameStart", &UiGuildDungeon_1::OnClick_GameStart);
    Expose("OnClick_Tip", &UiGuildDungeon_1::OnClick_Tip);
}

void UiGuildDungeon_1::Show() {
    // The bans come from the guild's seed, which a player out of a guild does not have.
    if (GuildCache::IsGuildJoined()) {
        SetBan();
    }
    UiGuildDungeon::Show();
}

// Draws the day's banned tower and hero and keeps them in randTower and randHero, where
// OnClick_GameStart compares them with the player's loadout.
void UiGuildDungeon_1::SetBan() {
    // This object has to stay in scope over both draws, since they take the guild's seed from it.
    // The order of the draws is part of the result: swapping them, or adding one before them,
    // would change the bans drawn from the same seed.
    const MainUiHelper::SeededRandom seeded(GuildExtra::GetTodaySeed(ServerManager::GetServerTime()).seed);
    const std::vector<UnitType> towers = TowerHelper::GetAllTowers();
    // The upper bound is the size of the list, so this relies on GetRandom leaving that bound out;
    // at() would throw on an index equal to the size.
    randTower = towers.at(MainUiHelper::GetRandom(0, static_cast<int>(towers.size())));
    const std::vector<UnitType> heroes = HeroHelper::GetAllHeroes();
    randHero = heroes.at(MainUiHelper::GetRandom(0, static_cast<int>(heroes.size())));
    imgBanTower->SetSprite(TowerDisplay::GetTowerIcon(randTower));
    imgBanHero->SetSprite(HeroDisplay::GetHeroIcon(randHero));
}

void UiGuildDungeon_1::OnClick_GameStart() {
    const UnitType hero = PageManager::heroType();
    // Either ban alone is enough to refuse the start. The deck is looked up for the current hero,
    // so changing the hero can change the answer for the tower as well.
    if (hero == randHero || TowerDeck::IsTowerEquipped(hero, randTower)) {
        Popup_Common::Show(
            Lan::Get("Str_GuildBanEx") + "\n" +
            Lan::Format("Str_GuildBanEx2", UnitDisplay::GetName(randHero), UnitDisplay::GetName(randTower)))
            ->SetBtn(true, false);
        return;
    }
    // Tested after the bans, so a player with a banned loadout sees the message even when no
    // entries are left. Unlike the second dungeon, no DoTimer call is made here.
    if (UsedToday(ServerManager::GetServerTime()) >= Limit()) {
        return;
    }
    Lobby::StartGame(MapID(), 0);
}

void UiGuildDungeon_1::OnClick_Tip() {
    Popup_Info::ShowNumbered("Str_GuildDungeon", "Str_GuildDungeon_Info{0}", kDungeon1Tips);
}

std::string UiGuildDungeon_1::OwnRecord(MemberExtra& mine) const {
    return MapDisplay::GetRankRecord(MapType::Guild_1, mine.d1.r);
}

// The track counts boss kills, d1.b, while the player's record and the ranking order use d1.r. The
// weekly check must run before the value is read.
int UiGuildDungeon_1::Contribution(MemberExtra& member, DateTime now) const {
    member.d1.CheckTimer(now);
    return member.d1.b;
}

const std::vector<int>& UiGuildDungeon_1::Claimed() const {
    return GuildData::info().d.l_r;
}

void UiGuildDungeon_1::ShowSum(int sum) {
    tBossKill->SetText(Format("{0:N0}", sum));
}

REGISTER_COMPONENT(UiGuildDungeon_2);

// The thresholds count seconds survived, summed over the guild. A member with 700 reaches the
// first step of 600 alone.
UiGuildDungeon_2::UiGuildDungeon_2()
    : UiGuildDungeon(MapType::Guild_2, TimerType::Dungeon_Guild_2, 202, {600, 1200, 1800, 2400, 3000}) {}

void UiGuildDungeon_2::Load(const Element& element) {
    UiGuildDungeon::Load(element);
    imgBoss = node()->Find<Image>("boss");
    tBossAbility = node()->Find<Label>("tBossAbility");
    Expose("OnClick_GameStart", &UiGuildDungeon_2::OnClick_GameStart);
    Expose("OnClick_Tip", &UiGuildDungeon_2::OnClick_Tip);
}

// Sets up the week's boss before the base class starts its read of the members, so the boss is
// shown even if that read fails.
void UiGuildDungeon_2::Show() {
    GuildDungeon2Data week;
    // Init works out the week from the server's time and has to run before week.chart is used.
    week.Init(ServerManager::GetServerTime());
    const ChartRow& boss = ChartManager::GetRow(Chart::Chart_Mon, kFirstBoss + week.chart);
    imgBoss->SetSprite(boss.Text("Prefab"));
    // The row's AbilityID selects the text and its AbilityValue fills it in: an ID of 3 uses the
    // key Boss_Ability_3.
    tBossAbility->SetText(
        Lan::Format(Format("Boss_Ability_{0}", boss.Int("AbilityID")), boss.Float("AbilityValue")));
    UiGuildDungeon::Show();
}

void UiGuildDungeon_2::OnClick_GameStart() {
    const DateTime now = ServerManager::GetServerTime();
    // Guest book posts count here too, because Popup_GuildPost uses the same daily timer. With a
    // limit of 2, one post and one battle leave no entry.
    if (UsedToday(now) >= Limit()) {
        return;
    }
    PopUpManager::Network(true);
    API::DoTimer(TimerType::Dungeon_Guild_2, now,
                 {this, [this, now](const ApiCallBack& result) {
                      PopUpManager::Network(false);
                      if (!result.success) {
                          ToastManager::SetText(Lan::Get("Network_Error"));
                          return;
                      }
                      // The entry is spent once the draft opens, whether a battle follows or not.
                      ShowEntries(now);
                      auto* select =
                          OpenPopup<Popup_GuildDungeonSelect>(PopUpState::Popup_GuildDungeonSelect);
                      if (!select) {
                          return;
                      }
                      // Has to be set after the popup has opened, since its ShowUI clears the
                      // callback.
                      select->SetOnSelected(this, [this](const Loading::Guild2Data& loadout) {
                          // Stored before StartGame, so that the loadout is in place when the
                          // battle begins to load.
                          Loading::guild2Data = loadout;
                          Lobby::StartGame(MapID(), 0);
                      });
                  }});
}

void UiGuildDungeon_2::OnClick_Tip() {
    Popup_Info::ShowNumbered("Str_GuildDungeon", "Str_GuildDungeon2_Info{0}", kDungeon2Tips);
}

std::string UiGuildDungeon_2::OwnRecord(MemberExtra& mine) const {
    return Format("{0} ({1})", MapDisplay::GetRankRecord(MapType::Guild_2, mine.d2.r), mine.d2.r);
}

// Here one value, d2.r, serves as the member's record, as the ranking key and as the share of the
// guild's sum.
int UiGuildDungeon_2::Contribution(MemberExtra& member, DateTime now) const {
    member.d2.CheckTimer(now);
    return member.d2.r;
}

const std::vector<int>& UiGuildDungeon_2::Claimed() const {
    return GuildData::info().d.l_r2;
}

REGISTER_COMPONENT(Popup_GuildDungeon);

void Popup_GuildDungeon::Load(const Element& element) {
    UIPopUp::Load(element);
    dungeon1 = node()->Find<UiGuildDungeon_1>("dungeon1");
    dungeon2 = node()->Find<UiGuildDungeon_2>("dungeon2");
    NameTabs(node()->Find("tabs"));
    tabs = node()->Get<TabView>();
    // A tap on a tab arrives here, while SetUi selects the tab without notifying; otherwise each
    // switch would call SetUi a second time.
    tabs->changed.Add(this, [this](int tab) { SetUi(tab); });
}

void Popup_GuildDungeon::ShowUI() {
    UIPopUp::ShowUI();
    // The last tab is kept in sort, and going through SetUi again refreshes its entries and reads
    // the members anew at each opening.
    SetUi(sort);
}

// Tab 0 is the first dungeon and tab 1 the second, the same order as kDungeons. Only the dungeon
// that is shown runs its Show, so a switch costs one read of the members.
void Popup_GuildDungeon::SetUi(int tab) {
    sort = tab;
    if (tab == 1) {
        dungeon1->Hide();
        dungeon2->Show();
    } else if (tab == 0) {
        dungeon1->Show();
        dungeon2->Hide();
    }
    tabs->SelectWithoutNotify(sort);
}

REGISTER_COMPONENT(UiGuildDungeonRankElement);

void UiGuildDungeonRankElement::Load(const Element& element) {
    Component::Load(element);
    tRank = node()->Find<Label>("tRank");
    tName = node()->Find<Label>("tName");
    tLv = node()->Find<Label>("tLv");
    tRecord = node()->Find<Label>("tRecord");
    tEtc = node()->Find<Label>("tEtc");
    imgHero = node()->Find<Image>("hero");
    imgFlag = node()->Find<Image>("flag");
}

void UiGuildDungeonRankElement::SetUi(int rank, const MemberExtra& member, const std::string& record,
                                      const std::string& etc) {
    tRank->SetText(Format("{0}", rank));
    tName->SetText(member.n);
    tLv->SetText(Lan::Format("Str_Lv", member.l));
    tRecord->SetText(record);
    // Rows are reused between showings, so the extra text and the flag are switched both on and
    // off here instead of being left as the last member had them.
    tEtc->node()->SetActive(!etc.empty());
    tEtc->SetText(etc);
    imgHero->SetSprite(HeroDisplay::GetHeroIcon(member.h));
    imgFlag->node()->SetActive(member.la != SystemLanguage::Unknown);
    // An unknown language has no flag to look up, so the image stays hidden and its sprite is left
    // alone.
    if (member.la != SystemLanguage::Unknown) {
        imgFlag->SetSprite(UserOption::GetCountryResource(member.la));
    }
}

REGISTER_COMPONENT(Popup_GuildDungeonRanking);

void Popup_GuildDungeonRanking::Load(const Element& element) {
    UIPopUp::Load(element);
    // Each list starts with the one row the layout provides, and ShowCell is asked for as many as
    // there are members. Show also finds the list's parent node through this first row, so the
    // lists must never be emptied.
    list1 = {node()->Find<UiGuildDungeonRankElement>("list1/member")};
    list2 = {node()->Find<UiGuildDungeonRankElement>("list2/member")};
    NameTabs(node()->Find("tabs"));
    tabs = node()->Get<TabView>();
    tabs->changed.Add(this, [this](int tab) { Show(kDungeons.at(tab)); });
}

void Popup_GuildDungeonRanking::Show(MapType type) {
    HideCells(list1);
    HideCells(list2);
    const DateTime now = ServerManager::GetServerTime();
    std::vector<MemberExtra> empty;
    // Both branches are lvalues, so members refers to the cached list itself and not to a copy.
    // The weekly checks and the sort below therefore change the cache, including its order. The
    // empty list stands in when there is no cache, and the popup then shows no rows.
    std::vector<MemberExtra>& members = GuildCache::info() ? GuildCache::info()->L_MemberExtra : empty;
    // Both weeks are checked, whichever is shown: last week's results count for nothing in either.
    for (MemberExtra& member : members) {
        member.d1.CheckTimer(now);
        member.d2.CheckTimer(now);
    }
    list1.front()->node()->parent()->SetActive(type == MapType::Guild_1);
    list2.front()->node()->parent()->SetActive(type == MapType::Guild_2);
    if (type == MapType::Guild_1) {
        // Highest record first; the kills appear only as extra text. The sort is not stable and
        // ranks follow the position, so two members with equal records get ranks 1 and 2 in no
        // fixed order.
        std::ranges::sort(members, std::greater{}, [](const MemberExtra& m) { return m.d1.r; });
        for (size_t i = 0; i < members.size(); ++i) {
            const MemberExtra& member = members[i];
            ShowCell(list1, i)->SetUi(static_cast<int>(i) + 1, member,
                                      MapDisplay::GetRankRecord(MapType::Guild_1, member.d1.r),
                                      Lan::Format("Str_KillBossCount", member.d1.b));
        }
    } else if (type == MapType::Guild_2) {
        std::ranges::sort(members, std::greater{}, [](const MemberExtra& m) { return m.d2.r; });
        for (size_t i = 0; i < members.size(); ++i) {
            const MemberExtra& member = members[i];
            ShowCell(list2, i)->SetUi(static_cast<int>(i) + 1, member,
                                      MapDisplay::GetRankRecord(MapType::Guild_2, member.d2.r), "");
        }
    }
    // Turns the dungeon back into its tab index: Guild_2 gives 1. Selecting without notifying
    // matters because the tab's handler calls Show.
    tabs->SelectWithoutNotify(static_cast<int>(std::ranges::find(kDungeons, type) - kDungeons.begin()));
}

REGISTER_COMPONENT(Popup_GuildDungeonSelect);

void Popup_GuildDungeonSelect::Load(const Element& element) {
    UIPopUp::Load(element);
    tTime = node()->Find<Label>("tTime");
    tTitle = node()->Find<Label>("tTitle");
    // The order must follow the Phase enum, since Offer3 uses the phase as the index into groups.
    const char* names[] = {"heroOptions", "itemOptions", "towerOptions"};
    for (size_t g = 0; g < groups.size(); ++g) {
        for (UiSimple* option : node()->Find(names[g])->AllInChildren<UiSimple>()) {
            groups[g].emplace_back(option);
        }
    }
    chosenHero = node()->Find<UiRewardElement>("chosenHero");
    for (UiRewardElement* cell : node()->Find("towers")->AllInChildren<UiRewardElement>()) {
        towerCells.emplace_back(cell);
    }
    for (UiRewardElement* cell : node()->Find("items")->AllInChildren<UiRewardElement>()) {
        itemCells.emplace_back(cell);
    }
    SetCloseByBackKey(false);
}

// Replaces any earlier callback. Call it once the popup is open: one set before ShowUI is dropped,
// and the finished draft would then start nothing.
void Popup_GuildDungeonSelect::SetOnSelected(const Tracked* owner, OnSelected selected) {
    onSelected = Owned(owner, std::move(selected));
}

void Popup_GuildDungeonSelect::ShowUI() {
    UIPopUp::ShowUI();
    // ChangePhase works out the phase from hero, l_items and l_towers, so they are emptied before
    // it runs. Dropping the old callback keeps a draft that was hidden midway from reporting to
    // its former owner.
    onSelected = {};
    hero = {};
    l_items.clear();
    l_towers.clear();
    chosenHero->node()->SetActive(false);
    for (const Handle<UiRewardElement>& cell : towerCells) {
        cell->node()->SetActive(false);
    }
    for (const Handle<UiRewardElement>& cell : itemCells) {
        cell->node()->SetActive(false);
    }
    ChangePhase();
}

void Popup_GuildDungeonSelect::HideUI() {
    // A countdown left running would go on to pick offers for a popup that is no longer shown.
    countdown.Cancel();
    UIPopUp::HideUI();
}

// Moves the draft on by what has been filled so far, with no phase stored. One hero, four items
// and five towers make ten picks, each of which calls back here. UnitType{} means that no hero is
// chosen yet, so it can't be offered as one.
void Popup_GuildDungeonSelect::ChangePhase() {
    if (hero == UnitType{}) {
        Offer3(Phase::Hero, HeroOffers());
    } else if (l_items.size() < kItems) {
        Offer3(Phase::Item, ItemOffers());
    } else if (l_towers.size() < kTowers) {
        Offer3(Phase::Tower, TowerOffers());
    } else {
        // The loadout is copied and the callback moved out before the popup hides, so neither
        // depends on the popup's state afterwards. The exchange leaves onSelected empty, which is
        // what makes it run once. The fields go in as hero, towers, items, not in the order of the
        // draft.
        const Loading::Guild2Data loadout{hero, l_towers, l_items};
        OnSelected selected = std::exchange(onSelected, {});
        HideUI();
        if (selected) {
            selected(loadout);
        }
    }
}

// Shows one phase: its title, its group of options and a fresh countdown. The titles follow the
// Phase enum, as the groups do.
void Popup_GuildDungeonSelect::Offer3(Phase phase, std::vector<Offer> candidates) {
    const char* titles[] = {"Str_Ready_Hero", "Str_Ready_Item", "Str_Ready_Tower"};
    const size_t shown = static_cast<size_t>(phase);
    tTitle->SetText(Lan::Get(titles[shown]));
    for (size_t g = 0; g < groups.size(); ++g) {
        groups[g].front()->node()->parent()->SetActive(g == shown);
    }
    std::vector<Handle<UiSimple>>& options = groups[shown];
    // Holds indices into candidates, at most one for each place. With three places and two
    // candidates, two are drawn and the third place is hidden.
    const std::vector<int> drawn = MainUiHelper::PickRand(
        static_cast<int>(candidates.size()),
        std::min(static_cast<int>(options.size()), static_cast<int>(candidates.size())));
    for (size_t i = 0; i < options.size(); ++i) {
        // Fewer offers than places leave the rest empty rather than showing an old one.
        options[i]->node()->SetActive(i < drawn.size());
        if (i >= drawn.size()) {
            continue;
        }
        Offer& offer = candidates[drawn[i]];
        options[i]->SetUi(offer.name, offer.sprite);
        // The pick is copied into the callback because candidates is gone by the time the player
        // taps. It must run before ChangePhase, which reads what it has stored.
        options[i]->AddCallBack(this, [this, pick = offer.pick] {
            pick();
            ChangePhase();
        });
    }
    countdown.Cancel();
    remaining = kSeconds;
    // Called once directly so that the full time appears at once and not after the first tick.
    CountDown();
    countdown = Timer::Every(this, 1, [this] { CountDown(); });
}

// Shows the time, then lowers it. Starting from 15, the first call shows 15 and the fifteenth
// shows 1, brings remaining to 0 and makes the choice, so 0 is never displayed.
void Popup_GuildDungeonSelect::CountDown() {
    tTime->SetText(Format("{0}", remaining));
    if (--remaining > 0) {
        return;
    }
    // Time is up: one of the offers is taken, as if the player had tapped it.
    countdown.Cancel();
    std::vector<UiSimple*> active;
    // All three groups are searched, so this relies on options whose parent Offer3 has hidden not
    // counting as active.
    for (const std::vector<Handle<UiSimple>>& group : groups) {
        for (const Handle<UiSimple>& option : group) {
            if (option->node()->IsActive()) {
                active.push_back(option);
            }
        }
    }
    if (!active.empty()) {
        Node* chosen = active[MainUiHelper::GetRandom(0, static_cast<int>(active.size()))]->node();
        // The button may sit on the option itself or below it. Its click leads through the pick to
        // ChangePhase and usually starts the next countdown, so the old one has to be cancelled
        // before the click; cancelling afterwards would stop the new one.
        Button* button = chosen->TryGet<Button>();
        (button ? button : chosen->FindInChildren<Button>())->Click();
    }
}

// Offers the player's heroes plus those of three starters not yet owned, so there are at least
// three candidates even for a new player. Someone who owns just Hero_2 is offered Hero_2, Hero_3
// and Hero_4.
std::vector<Popup_GuildDungeonSelect::Offer> Popup_GuildDungeonSelect::HeroOffers() {
    std::vector<UnitType> types;
    for (const HeroData::Hero& owned : HeroData::info().l_h) {
        types.push_back(owned.t);
    }
    for (const UnitType starter : {UnitType::Hero_2, UnitType::Hero_3, UnitType::Hero_4}) {
        if (!Contains(types, starter)) {
            types.push_back(starter);
        }
    }
    std::vector<Offer> offers;
    offers.reserve(types.size());
    for (const UnitType type : types) {
        offers.push_back({HeroDisplay::GetHeroName(type), HeroDisplay::GetHeroSelectIcon(type), [this, type] {
                              hero = type;
                              chosenHero->SetReward(Reward::GetReward(RewardType::Hero, 1, ToInt(type)));
                              chosenHero->node()->SetActive(true);
                          }});
    }
    return offers;
}

// Offers items of a single sort, from the player's own and a fixed list of starters. Starters pass
// the same filters as owned items, so fewer than three may remain.
std::vector<Popup_GuildDungeonSelect::Offer> Popup_GuildDungeonSelect::ItemOffers() {
    std::vector<ItemType> types;
    for (const ItemData::Item& owned : ItemData::info().l_i) {
        types.push_back(owned.t);
    }
    for (const int starter : {7011, 7021, 7051, 7201, 7202, 7203, 7401, 7402, 7403, 7601, 7602, 7603}) {
        if (!Contains(types, ItemType{starter})) {
            types.push_back(ItemType{starter});
        }
    }
    // The sorts are drafted in order from 1 to 4: with two items chosen, the next offers are all
    // of sort 3.
    const ItemSort wanted{static_cast<int>(l_items.size()) + 1};
    std::vector<Offer> offers;
    for (const ItemType type : types) {
        if (Contains(l_items, type) || !ItemHelper::IsAvailable(type) ||
            ItemHelper::GetItemSort(type) != wanted) {
            continue;
        }
        offers.push_back({ItemDisplay::GetName(type), ItemDisplay::GetItemIcon(type), [this, type] {
                              // The cell is the one at the current count, so it must be fetched
                              // before push_back adds the item. The other way round, the first
                              // item would land in the second cell.
                              UiRewardElement* cell = itemCells.at(l_items.size());
                              cell->SetReward(
                                  Reward::GetReward(RewardType::Item, 1, type, ItemGrade::Normal, 1));
                              cell->node()->SetActive(true);
                              l_items.push_back(type);
                          }});
    }
    return offers;
}

// Towers already drafted are left out, so the same one is not offered twice. With six towers to
// choose from, the fifth pick has two candidates left, and Offer3 hides the third place.
std::vector<Popup_GuildDungeonSelect::Offer> Popup_GuildDungeonSelect::TowerOffers() {
    std::vector<UnitType> types;
    for (const TowerData::Tower& owned : TowerData::info().l_t) {
        types.push_back(owned.t);
    }
    for (const UnitType starter : {UnitType::Tower_6, UnitType::Tower_7, UnitType::Tower_8}) {
        if (!Contains(types, starter)) {
            types.push_back(starter);
        }
    }
    std::vector<Offer> offers;
    for (const UnitType type : types) {
        if (Contains(l_towers, type)) {
            continue;
        }
        offers.push_back({TowerDisplay::GetTowerName(type), TowerDisplay::GetTowerIcon(type), [this, type] {
                              // As with the items, the count before push_back gives the cell, so
                              // the layout needs at least kTowers cells for at() to succeed.
                              UiRewardElement* cell = towerCells.at(l_towers.size());
                              cell->SetReward(Reward::GetReward(RewardType::Tower, 1, ToInt(type)));
                              cell->node()->SetActive(true);
                              l_towers.push_back(type);
                          }});
    }
    return offers;
}

}  // namespace game
