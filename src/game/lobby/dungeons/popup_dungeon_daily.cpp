/*
 * Shows the daily dungeon's lent loadout and boss and starts its battle. UpdateUi derives both
 * from the server time and notes the seed of that day in shownSeed_. A click on start passes
 * through OnClick_GameStart, which checks the entry and may ask for confirmation, and then through
 * Start, which compares the seed again before it hands over to Lobby. The battle's own input is
 * built from the same DailyDungeonData, so what is shown here is what is played as long as the day
 * is the same.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/maps/dungeon_data.h"
#include "game/catalogue/map_helper.h"
#include "game/display/map_display.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/player/cost_data.h"
#include "game/player/server/server_manager.h"

namespace game {

// The way into the daily dungeon: it shows the loadout and the boss that everybody gets today, for one try.
class Popup_DungeonDaily : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;

private:
    static constexpr int limit = 1;  // entries a day
    // This close to midnight, a battle may end too late for the day's leaderboard.
    static constexpr int kWarningMinutes = 30;
    // The row of Chart_Mon of the first of the five bosses.
    static constexpr int kFirstBoss = 5413;

    static int MapID() { return MapHelper::GetMapID(MapType::DailyDungeon, 0); }
    // The count is asked for at a given time, so callers pass the server's present time and not
    // one kept from when the popup was opened.
    static int EntriesUsed(DateTime now) {
        return CostData::info().GetTimerCount(TimerType::Dungeon_Daily, now);
    }

    void UpdateUi();
    void ShowLoadout(const DailyDungeonData& day);
    void ShowBoss(int row);
    void OnClick_GameStart();
    void Start();
    void OnClick_Ranking() { OpenPopup(PopUpState::Popup_RankingDailyDungeon); }
    void OnClick_ItemList();
    void OnClick_Tip();

    Handle<Label> tMapName;
    Handle<Label> tMapExplain;
    Handle<Label> tLeftCount;
    Handle<Button> start_;
    Handle<UiRewardElement> hero;
    std::vector<Handle<UiRewardElement>> towers;
    std::vector<Handle<UiRewardElement>> items;
    Handle<Image> imgBoss;
    Handle<Label> explainBoss;
    // The seed of the day on display. UpdateUi sets it together with the loadout, and Start
    // compares it with the present seed.
    int shownSeed_ = 0;
};
REGISTER_COMPONENT(Popup_DungeonDaily);

void Popup_DungeonDaily::Load(const Element& element) {
    UIPopUp::Load(element);
    tMapName = node()->Find<Label>("title");
    tMapExplain = node()->Find<Label>("tMapExplain");
    tLeftCount = node()->Find<Label>("tLeftCount");
    start_ = node()->Find<Button>("start");
    hero = node()->Find<UiRewardElement>("hero");
    // The lists begin with the one cell that the layout holds. ShowLoadout then asks ShowCell for
    // as many as the day needs.
    towers = {node()->Find<UiRewardElement>("tower")};
    items = {node()->Find<UiRewardElement>("item")};
    imgBoss = node()->Find<Image>("imgBoss");
    explainBoss = node()->Find<Label>("explainBoss");
    Expose("OnClick_GameStart", &Popup_DungeonDaily::OnClick_GameStart);
    Expose("OnClick_Ranking", &Popup_DungeonDaily::OnClick_Ranking);
    Expose("OnClick_ItemList", &Popup_DungeonDaily::OnClick_ItemList);
    Expose("OnClick_Tip", &Popup_DungeonDaily::OnClick_Tip);
}

void Popup_DungeonDaily::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

void Popup_DungeonDaily::UpdateUi() {
    const DateTime now = ServerManager::GetServerTime();
    const int left = limit - EntriesUsed(now);
    tLeftCount->SetText(Format("{0} / {1}", left, limit));
    // With a limit of 1, the first entry of the day brings left to 0 and disables the button.
    start_->SetInteractable(left > 0);
    tMapName->SetText(MapDisplay::GetName(MapID()));
    tMapExplain->SetKey(ChartManager::GetData(Chart::Chart_MapManager, MapID(), "Explain"));

    DailyDungeonData day;
    // The loadout and the seed are taken from the same now. Two readings of the clock could fall
    // on either side of midnight, and Start would then accept a loadout that was not on display.
    day.Init(now);
    shownSeed_ = DailyDungeonData::GetRandSeed(now);
    ShowLoadout(day);
    // The chart number counts from 0, so a chart of 2 shows row 5415. MakeDailyDungeonInput gives
    // the same number to the battle as dailyDungeonChart.
    ShowBoss(kFirstBoss + day.chart);
}

void Popup_DungeonDaily::ShowLoadout(const DailyDungeonData& day) {
    const auto showUnit = [](UiRewardElement* cell, RewardType kind, UnitType unit) {
        cell->SetReward(Reward::GetReward(kind, 1, ToInt(unit)));
        // They are lent, not won: a count would mislead.
        cell->SetText("");
    };
    showUnit(hero, RewardType::Hero, day.hero);
    // The cells are used again at each refresh. Hiding them all first keeps a leftover from
    // showing when the new day has fewer towers than the last.
    HideCells(towers);
    for (size_t i = 0; i < day.towers.size(); ++i) {
        showUnit(ShowCell(towers, i), RewardType::Tower, day.towers[i]);
    }
    HideCells(items);
    for (size_t i = 0; i < day.items.size(); ++i) {
        // Grade Normal and level 1 match what NewItems gives to the battle; a change to one needs
        // the same change to the other.
        const ItemData::Item item(day.items[i], ItemGrade::Normal, 1);
        ShowCell(items, i)->SetReward(Reward::GetReward(RewardType::Item, item));
    }
}

void Popup_DungeonDaily::ShowBoss(int row) {
    const ChartRow& boss = ChartManager::GetRow(Chart::Chart_Mon, row);
    imgBoss->SetSprite(AssetManager::Get_Sprite(boss.Text("Prefab")));
    // The ability's number selects the text and its value is filled into it, so a boss with a new
    // AbilityID needs a text under the matching key.
    explainBoss->SetText(
        Lan::Format(Format("Boss_Ability_{0}", boss.Int("AbilityID")), boss.Float("AbilityValue")));
}

void Popup_DungeonDaily::OnClick_GameStart() {
    const DateTime now = ServerManager::GetServerTime();
    // The button shows the state of the last refresh, so the entry is counted again at the click.
    if (EntriesUsed(now) >= limit) {
        return;
    }
    // With 30 minutes, a click at 23:31 brings the warning, while one at exactly 23:30 does not,
    // as the comparison is strict.
    if (MainUiHelper::GetNextDay(now) - now < TimeSpan::FromMinutes(kWarningMinutes)) {
        // The player may leave this question open past midnight. That is why the day is compared
        // in Start, after the answer, and not here.
        Popup_Common::Show(Lan::Format("Str_RankingWarning", kWarningMinutes))->SetCallBack(this, [this] {
            Start();
        });
    } else {
        Start();
    }
}

void Popup_DungeonDaily::Start() {
    // After midnight the day's one entry would go to a loadout that the player has not seen.
    if (DailyDungeonData::GetRandSeed(ServerManager::GetServerTime()) != shownSeed_) {
        // Shows the new day's loadout and stops, so the player has to press start again after
        // seeing it.
        ShowUI();
        return;
    }
    // The daily dungeon is entered at stage 0; there is no stage to choose.
    Lobby::StartGame(MapID(), 0);
}

void Popup_DungeonDaily::OnClick_ItemList() {
    if (auto* drops = OpenPopup<DropListScreen>(PopUpState::Popup_ItemList)) {
        // The list is chosen by the way the items are acquired, unlike on a DungeonCard, which
        // asks by map.
        drops->SetUi(ItemAcquisition::Guild_1);
    }
}

void Popup_DungeonDaily::OnClick_Tip() {
    Popup_Info::ShowNumbered("Str_GuildDungeon", "Str_DailyDungeon_Info{0}", 3);
}

}  // namespace game
