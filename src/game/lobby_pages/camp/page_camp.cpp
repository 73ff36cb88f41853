/*
 * Shows the selected hero's camp above three lists of houses, of which one is visible at a time.
 * Changes of list, hero or inventory all lead to Page_Camp::UpdateUi, which wraps Refresh and
 * handles its failures. Refresh shows the list of the current sort, and that list fills its cards
 * from SortedHouses. Taps on cards are sent out as events, while SetEquipMode is the way back in
 * for placing a house.
 */
#include "game/lobby_pages/camp/page_camp.h"

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "game/catalogue/house_helper.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/camp/ui_camp_setting.h"
#include "game/lobby_pages/camp/ui_house_element.h"
#include "game/lobby_pages/shop/storage_offers.h"
#include "game/player/brand_new.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

REGISTER_COMPONENT(CampSub);
REGISTER_COMPONENT(CampSub_Structure);
REGISTER_COMPONENT(CampSub_Consumable);
REGISTER_COMPONENT(CampSub_Bg);
REGISTER_COMPONENT(Page_Camp);

namespace {

// Set in OnCreate and tested before each use, since the static functions can be called when no
// page exists.
Handle<Page_Camp> livePage;

// The offer of more room for ornaments shows once fewer than this many places are left.
constexpr int kExpandMargin = 50;

// The player's houses of one sort in the chosen order. Stable, so that cards keep their houses across
// refreshes while nothing changed: the merge popup holds its materials by card.
std::vector<HouseData::House> SortedHouses(std::optional<HouseSort> sort) {
    std::vector<HouseData::House> houses;
    for (const HouseData::House& house : HouseData::info().l_h) {
        if (HouseHelper::GetSort(house.t) == sort) {
            houses.push_back(house);
        }
    }
    // Tuples compare from left to right, and the negated parts sort from high to low. A house of
    // grade 5 and level 1 comes before one of grade 4 and level 9, because -5 < -4. Equal grades
    // go by lower type, then by higher level.
    const auto byGrade = [](const HouseData::House& a, const HouseData::House& b) {
        return std::tuple(-ToInt(a.g), ToInt(a.t), -a.l) < std::tuple(-ToInt(b.g), ToInt(b.t), -b.l);
    };
    // Here the level decides first: level 9 of grade 2 comes before level 8 of grade 6.
    const auto byLevel = [](const HouseData::House& a, const HouseData::House& b) {
        return std::tuple(-a.l, ToInt(a.t), -ToInt(a.g)) < std::tuple(-b.l, ToInt(b.t), -ToInt(b.g));
    };
    switch (LocalSaving::GetInventory().houseSort) {
    case HousingInventorySort::ByGradeHigh:
        std::ranges::stable_sort(houses, byGrade);
        break;
    case HousingInventorySort::ByLevel:
        std::ranges::stable_sort(houses, byLevel);
        break;
    // Any other order leaves the houses as they are stored in l_h.
    default:
        break;
    }
    return houses;
}

}  // namespace

void CampSub::Load(const Element& element) {
    listElements = {node()->Find<UiHouseElement>("card")};
}

void CampSub::Hide() {
    node()->SetActive(false);
}

// Reuses the cards: all are hidden, then one is shown per house. A house that fails the condition
// stays in the list but is marked invalid; an empty condition marks none. The placed flag refers
// to the currently selected hero, so a change of hero needs a redraw.
void CampSub::UpdateUi(const EntryFilter& condition) {
    const std::vector<HouseData::House> houses = SortedHouses(sort());
    const Inventory::Slots placed = LocalSaving::GetInventory().GetEquipHouse(PageManager::heroType());
    HideCells(listElements);
    for (size_t i = 0; i < houses.size(); ++i) {
        UiHouseElement* card = ShowCell(listElements, i);
        card->SetUi(houses[i], std::ranges::find(placed, houses[i].id) != placed.end(),
                    [this](UiHouseElement* tapped) { OnClickEquip(tapped); });
        card->ShowInvalid(condition && !condition(houses[i].id));
    }
    // Counts the invalid cards too, so it is the full number of houses of this sort.
    shown_ = houses.size();
}

// The list does not decide what a tap means; it sends the house id and the card to whoever
// listens. Taps on invalid cards are dropped.
void CampSub::OnClickEquip(UiHouseElement* card) {
    if (!card->IsInvalid()) {
        EventManager::Invoke_Event<UEventType::OnClick_HouseElement>(card->data().id, card);
    }
}

void CampSub_Consumable::Load(const Element& element) {
    CampSub::Load(element);
    oBtnExpand = node()->Find("oBtnExpand");
    Expose("OnClick_Expand", &CampSub_Consumable::OnClick_Expand);
}

void CampSub_Consumable::UpdateUi(const EntryFilter& condition) {
    // Has to run first: it sets shown_, and it may add cards that the button must then be moved
    // behind.
    CampSub::UpdateUi(condition);
    const int capacity = HouseData::info().l_s.at(ToInt(HouseSort::Consumable));
    // With a capacity of 200, the button is hidden at 149 cards and appears at 150, as 150 + 50 >=
    // 200.
    oBtnExpand->SetActive(static_cast<int>(shown_) + kExpandMargin >= capacity);
    oBtnExpand->SetAsLastSibling();
}

void CampSub_Consumable::OnClick_Expand() {
    HouseStorage::TryAddInventory();
}

Page_Camp* Page_Camp::instance() {
    return livePage ? &*livePage : nullptr;
}

void Page_Camp::CheckTicker() {
    const BrandNew& badges = LocalSaving::GetBrandNew();
    RedDots::SetTicker(TickerType::NewStructure, !badges.l_newStructure.empty());
    RedDots::SetTicker(TickerType::NewConsumable, !badges.l_newConsumable.empty());
    RedDots::SetTicker(TickerType::NewBg, !badges.l_newBg.empty());
}

void Page_Camp::Load(const Element& element) {
    LobbyPage::Load(element);
    _uiCampSetting = node()->Find<UiCampSetting>("camp");
    // List() indexes this array with the number of the HouseSort, so the order here must match the
    // enum.
    lists_ = {node()->Find<CampSub>("structures"), node()->Find<CampSub>("consumables"),
              node()->Find<CampSub>("backgrounds")};
    tabs_ = node()->Find<TabView>("lists");
    tTag = node()->Find<Label>("tTag");
    tCount = node()->Find<Label>("tCount");
    tEmpty = node()->Find("tEmpty");
    oBtnSellAll = node()->Find("oBtnSellAll");
    oBtnSort = node()->Find("oBtnSort");
    oBtnCombi = node()->Find("oBtnCombi");
    oBtnList = node()->Find("oBtnList");
    Expose("OnClick_ChangeHero", &Page_Camp::OnClick_ChangeHero);
}

void Page_Camp::OnCreate() {
    livePage = this;
    tabs_->changed.Add(this, [this](int tab) {
        // Choosing the tab that is already shown does nothing, which spares a redraw.
        if (tab != sort) {
            GoSort(tab, -1);
        }
    });
}

CampSub* Page_Camp::List(HouseSort houseSort) const {
    return lists_.at(ToInt(houseSort));
}

// A background is placed at once and needs no live page. For other sorts the camp waits for a slot
// to be chosen, and without a live page the call does nothing.
void Page_Camp::SetEquipMode(const HouseData::House& house) {
    const UnitType hero = PageManager::heroType();
    if (HouseHelper::GetSort(house.t) == HouseSort::Bg) {
        LocalSaving::GetInventory().EquipHouse(hero, house.id, Inventory::BG_SLOT);
        return;
    }
    if (!livePage) {
        return;
    }
    // The callback runs later, so it holds copies of the id and the hero rather than the
    // reference. The house goes to the hero who was selected when equip mode began.
    const std::int64_t id = house.id;
    livePage->_uiCampSetting->SetEquipMode(HouseHelper::GetSort(house.t), [hero, id](int idx) {
        LocalSaving::GetInventory().EquipHouse(hero, id, idx);
    });
}

void Page_Camp::GoSort(int tab, float scrollPosition) {
    // Out-of-range tabs are pulled to the nearest list: -2 becomes 0, and anything above Bg
    // becomes Bg. The redraw comes after the base call because Refresh draws from sort.
    LobbyPage::GoSort(std::clamp(tab, 0, ToInt(HouseSort::Bg)), scrollPosition);
    UpdateUi();
}

void Page_Camp::OnClick_Sort(int tab) {
    GoSort(tab, -1);
}

void Page_Camp::OnClick_ChangeHero() {
    // OpenPopup can return null, in which case there is nothing to wait for.
    if (UIPopUp* heroes = OpenPopup(PopUpState::Popup_HeroSelect)) {
        heroes->AddCallBack(this, [this] { UpdateUi(); });
    }
}

void Page_Camp::ShowPage(const PageRequest& request) {
    LobbyPage::ShowPage(request);
    // Without a requested sort the page reopens on its last list. GoSort already draws the page,
    // so the listener is added only afterwards, and it is removed first so that it is never
    // registered twice.
    GoSort(request.sort < 0 ? sort : request.sort, request.scroll);
    EventManager::Remove_Event<UEventType::InventoryChanged>(this);
    EventManager::Add_Event<UEventType::InventoryChanged>(this, [this] { UpdateUi(); });
}

void Page_Camp::HidePage() {
    // Clearing the marks saves, and that must not redraw a page that is going.
    EventManager::Remove_Event<UEventType::InventoryChanged>(this);
    LobbyPage::HidePage();
    // Clears the marks of all sorts, whichever list was open.
    LocalSaving::GetBrandNew().RemoveAllHouse();
}

// Any std::exception from Refresh, such as an at() out of range, ends here instead of leaving the
// player on a half-drawn page. The inventory is deleted before the popup appears, and its callback
// leads to the Game page.
void Page_Camp::UpdateUi() {
    try {
        Refresh();
    } catch (const std::exception& error) {
        Log::Warning("The camp could not be drawn: {}", error.what());
        Inventory::Delete();
        Popup_Common::Show(Lan::Get("Str_Error"))->SetBtn(true, false)->AddCallBack(this, [] {
            EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Game, -1);
        });
    }
}

void Page_Camp::Refresh() {
    const HouseSort shown = current();
    _uiCampSetting->SetUi(PageManager::heroType(), shown, HeroData::info().GetAccountLv());
    // Only brings the tabs in line with sort; a notification would come back through the handler
    // set in OnCreate.
    tabs_->SelectWithoutNotify(sort);
    // Exactly one list is left visible. Show also redraws it, so hidden lists stay out of date
    // until their turn.
    for (const HouseSort each : {HouseSort::Structure, HouseSort::Consumable, HouseSort::Bg}) {
        if (each == shown) {
            List(each)->Show();
        } else {
            List(each)->Hide();
        }
    }
    tTag->SetKey(shown == HouseSort::Consumable ? "Str_Consumable"
                 : shown == HouseSort::Bg       ? "Str_Bg"
                                                : "Str_Structure");
    CheckTicker();
    const HouseData& houses = HouseData::info();
    // Counted from the stored houses, so a filter on the list does not change the number.
    const auto held = std::ranges::count_if(houses.l_h, [shown](const HouseData::House& house) {
        return HouseHelper::GetSort(house.t) == shown;
    });
    tCount->SetText(fmt::format("{}/{}", held, houses.l_s.at(ToInt(shown))));
    // The background list never shows the empty line, and the four buttons below are hidden for it
    // as well.
    tEmpty->SetActive(held == 0 && shown != HouseSort::Bg);
    const bool furnishings = shown != HouseSort::Bg;
    for (const Handle<Node>& button : {oBtnSort, oBtnSellAll, oBtnCombi, oBtnList}) {
        button->SetActive(furnishings);
    }
}

}  // namespace game
