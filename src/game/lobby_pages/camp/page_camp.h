#pragma once

#include <array>

#include "game/foundation/events.h"
#include "game/lobby/shell/lobby_page.h"
#include "game/lobby_pages/camp/ui_house_element.h"
#include "game/lobby_pages/merge_list.h"
#include "game/player/house_data.h"

namespace engine {
class Label;
}

namespace game {

class TabView;
class UiCampSetting;

// One list of the camp's houses, of one sort. It shows the player's houses of its sort in the order chosen
// with the sort button. The merge popup narrows it with ShowHouse.
class CampSub : public MergeList<Component, UiHouseElement, UEventType::ShowHouse> {
public:
    // The base matches no house.
    virtual std::optional<HouseSort> sort() const { return std::nullopt; }
    void UpdateUi(const EntryFilter& condition) override;
    // Opens the list unfiltered, or, while it is open, redraws it as it is filtered.
    virtual void Show() { ShowFiltered(); }
    void Hide();
    // Points at the first new card.
    void OnClickEquip(UiHouseElement* card);

    void Load(const Element& element) override;

protected:
    // How many cards the last refresh showed.
    size_t shown_ = 0;
};

class CampSub_Structure : public CampSub {
public:
    std::optional<HouseSort> sort() const override { return HouseSort::Structure; }
};

// Ornaments, and the offer of more room for them once the storage is nearly full.
class CampSub_Consumable : public CampSub {
public:
    std::optional<HouseSort> sort() const override { return HouseSort::Consumable; }
    void UpdateUi(const EntryFilter& condition) override;
    void OnClick_Expand();

    void Load(const Element& element) override;

private:
    Handle<Node> oBtnExpand;
};

class CampSub_Bg : public CampSub {
public:
    std::optional<HouseSort> sort() const override { return HouseSort::Bg; }
};

// The camp of the selected hero: its slots and scenery above one list per sort of house. Houses are placed
// from their detail popup, which puts the camp into equip mode; a background is placed from its card.
class Page_Camp : public LobbyPage {
public:
    static Page_Camp* instance();
    static void CheckTicker();
    // The slots of the house's sort offer to take it; a background goes straight to its own slot.
    static void SetEquipMode(const HouseData::House& house);

    void GoSort(int tab, float scrollPosition) override;
    void ShowPage(const PageRequest& request) override;
    void HidePage() override;
    void DataSaved() override { UpdateUi(); }
    void OnClick_Sort(int tab);
    void OnClick_ChangeHero();
    void UpdateUi();
    HouseSort current() const { return HouseSort{sort}; }

    void Load(const Element& element) override;
    void OnCreate() override;

private:
    void Refresh();
    CampSub* List(HouseSort houseSort) const;

    Handle<UiCampSetting> _uiCampSetting;
    std::array<Handle<CampSub>, 3> lists_;
    Handle<TabView> tabs_;
    Handle<Label> tTag;
    Handle<Label> tCount;
    Handle<Node> tEmpty;  // the line of an empty list
    Handle<Node> oBtnSellAll;
    Handle<Node> oBtnSort;
    Handle<Node> oBtnCombi;
    Handle<Node> oBtnList;
};

}  // namespace game
