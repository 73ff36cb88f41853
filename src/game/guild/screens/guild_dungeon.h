#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/scene/timers.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/lobby/loading.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

struct MemberExtra;
class TabView;
class UiRewardElement;
class UiSimple;

// What the two guild dungeon tabs share: the map, the day's entries, and the guild's weekly track of five
// thresholds, each claimed once a week by every member.
class UiGuildDungeon : public Component {
public:
    static constexpr int kSteps = 5;

    void Load(const Element& element) override;
    void OnCreate() override;
    virtual void Show();
    void Hide() { node()->SetActive(false); }
    void SetGuildInfo(DateTime now);

    void OnClick_GetReward(int k);
    void OnClick_ItemList();
    void OnClick_Ranking();

    MapType mapType() const { return mapType_; }

protected:
    UiGuildDungeon(MapType type, TimerType entries, int rewardRow, std::array<int, kSteps> thresholds)
        : mapType_(type), entries_(entries), rewardRow_(rewardRow), thresholds_(thresholds) {}

    int MapID() const;
    int Limit() const;
    // The entries left today, out of the day's limit.
    void ShowEntries(DateTime now);
    int UsedToday(DateTime now) const;
    // The player's own record, as shown, and the guild's sum of the week, after the weekly checks.
    virtual std::string OwnRecord(MemberExtra& mine) const = 0;
    virtual int Contribution(MemberExtra& member, DateTime now) const = 0;
    virtual const std::vector<int>& Claimed() const = 0;
    virtual void ShowSum(int sum) {}

private:
    MapType mapType_;
    TimerType entries_;
    int rewardRow_;
    std::array<int, kSteps> thresholds_;
    Handle<Label> tMapName;
    Handle<Label> tMapExplain;
    Handle<Label> tRecord;
    Handle<Label> tEntries;
    Handle<Image> imgGauge;
    std::vector<Handle<UiRewardElement>> rewards;
    std::vector<Handle<Node>> claims;
    std::vector<Handle<Label>> tThresholds;
};

// The first guild dungeon: the player's own loadout, without the day's banned hero and tower; the guild sums
// its members' boss kills.
class UiGuildDungeon_1 : public UiGuildDungeon {
public:
    UiGuildDungeon_1();

    void Load(const Element& element) override;
    void Show() override;
    void SetBan();
    void OnClick_GameStart();
    void OnClick_Tip();

    UnitType randHero{};
    UnitType randTower{};

private:
    std::string OwnRecord(MemberExtra& mine) const override;
    int Contribution(MemberExtra& member, DateTime now) const override;
    const std::vector<int>& Claimed() const override;
    void ShowSum(int sum) override;

    Handle<Image> imgBanHero;
    Handle<Image> imgBanTower;
    Handle<Label> tBossKill;
};

// The second guild dungeon: a week's boss, and a loadout drafted from offers before each battle; the guild
// sums its members' seconds survived.
class UiGuildDungeon_2 : public UiGuildDungeon {
public:
    UiGuildDungeon_2();

    void Load(const Element& element) override;
    void Show() override;
    void OnClick_GameStart();
    void OnClick_Tip();

private:
    std::string OwnRecord(MemberExtra& mine) const override;
    int Contribution(MemberExtra& member, DateTime now) const override;
    const std::vector<int>& Claimed() const override;

    Handle<Image> imgBoss;
    Handle<Label> tBossAbility;
};

// The two guild dungeons, each on its tab; it opens on the tab of the last visit.
class Popup_GuildDungeon : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void SetUi(int tab);

private:
    Handle<UiGuildDungeon_1> dungeon1;
    Handle<UiGuildDungeon_2> dungeon2;
    Handle<TabView> tabs;
    int sort = 0;
};

// One member's week in a guild dungeon.
class UiGuildDungeonRankElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(int rank, const MemberExtra& member, const std::string& record, const std::string& etc);

private:
    Handle<Label> tRank;
    Handle<Label> tName;
    Handle<Label> tLv;
    Handle<Label> tRecord;
    Handle<Label> tEtc;
    Handle<Image> imgHero;
    Handle<Image> imgFlag;
};

// The guild's members ranked by their week in one of the two dungeons, as the tabs last read them.
class Popup_GuildDungeonRanking : public UIPopUp {
public:
    void Load(const Element& element) override;
    void Show(MapType type);

private:
    std::vector<Handle<UiGuildDungeonRankElement>> list1;
    std::vector<Handle<UiGuildDungeonRankElement>> list2;
    Handle<TabView> tabs;
};

// The timed draft before each battle of the second guild dungeon: a hero, an item of each sort, then five
// towers, each from three offers. The back key cannot end it, and only a finished draft starts a battle.
class Popup_GuildDungeonSelect : public UIPopUp {
public:
    using OnSelected = std::function<void(const Loading::Guild2Data&)>;
    static constexpr int kSeconds = 15;
    static constexpr size_t kItems = 4;
    static constexpr size_t kTowers = 5;

    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;
    void CloseByBackKey() override {}
    // Runs once, when the draft is complete; never when the popup is hidden before.
    void SetOnSelected(const Tracked* owner, OnSelected selected);
    void ChangePhase();

    UnitType hero{};
    std::vector<UnitType> l_towers;
    std::vector<ItemType> l_items;

private:
    enum class Phase { Hero, Item, Tower };
    struct Offer {
        std::string name;
        std::string sprite;
        std::function<void()> pick;
    };

    void Offer3(Phase phase, std::vector<Offer> candidates);
    void CountDown();
    std::vector<Offer> HeroOffers();
    std::vector<Offer> ItemOffers();
    std::vector<Offer> TowerOffers();

    Handle<Label> tTime;
    Handle<Label> tTitle;
    std::array<std::vector<Handle<UiSimple>>, 3> groups;
    Handle<UiRewardElement> chosenHero;
    std::vector<Handle<UiRewardElement>> towerCells;
    std::vector<Handle<UiRewardElement>> itemCells;
    Timer countdown;
    int remaining = 0;
    OnSelected onSelected;
};

}  // namespace game
