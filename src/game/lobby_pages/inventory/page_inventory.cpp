/*
 * Draws the selected hero's loadout from the player's records and runs the row of tabs below it. A
 * change of tab, preset, hero or skin ends in UpdateUi, which redraws the whole page through
 * DrawLoadout instead of patching parts of it. GoSort picks the open tab, and DrawLoadout hands
 * the hero to the tab bodies before it shows the matching one. An exception during drawing leads
 * to Recover, which drops the loadout record and holds back redraws until its popup calls back.
 * Load and OnCreate fill the slot and tab lists that all of this relies on.
 */
#include "game/lobby_pages/inventory/page_inventory.h"

#include "engine/core/log.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/collection/heroes/skin_screens.h"
#include "game/collection/heroes/ui_hero_preview.h"
#include "game/collection/items/popup_item_info.h"
#include "game/collection/towers/popup_tower_info.h"
#include "game/display/hero_display.h"
#include "game/display/item_display.h"
#include "game/display/pet_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/inventory/inventory_tab.h"
#include "game/player/brand_new.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"
#include "game/player/tower_deck.h"

namespace game {
namespace {

// The pet tab, third of the tab buttons.
constexpr int kPetTab = 2;

// The page that the static lookups work on. OnCreate sets it and OnRemove clears it, so callers
// must expect null outside that span.
Handle<Page_Inventory> current;

// Presets are for players past this account level.
constexpr int kPresetLevel = 20;

}  // namespace

REGISTER_COMPONENT(InventoryTab);
REGISTER_COMPONENT(UiItemSetElement);
REGISTER_COMPONENT(UiTowerSetElement);
REGISTER_COMPONENT(Page_Inventory);

// GoSort reads both flags when the tab opens. A template that sets neither gives a tab inside the
// list frame and without the filter button.
void InventoryTab::Load(const Element& element) {
    inListFrame_ = element.Bool("inListFrame", true);
    hasFilter_ = element.Bool("hasFilter", false);
}

void UiItemSetElement::Load(const Element& element) {
    _itemSort = element.Enum("itemSort", ItemSort::MainWeapon);
    icon = node()->Find<Image>("icon");
    grade = node()->Find<Image>("grade");
    tLv = node()->Find<Label>("tLv");
    Expose("OnClick_Element", &UiItemSetElement::OnClick_Element);
}

void UiItemSetElement::SetUi(ItemType itemType) {
    _itemType = itemType;
    icon->SetSprite(ItemDisplay::GetItemIcon(itemType));
}

// Goes through the type overload for the icon, then keeps a copy of the item, which is what makes
// the slot answer taps.
void UiItemSetElement::SetUi(const ItemData::Item& item) {
    SetUi(item.t);
    _data = item;
    tLv->SetText(Lan::Format("Str_Lv", item.GetLv()));
    grade->SetSprite(ItemDisplay::GetItemGradeSprite(item.g));
}

// Dropping the stored item matters as much as clearing the pictures: otherwise a tap would still
// open the popup of the item worn before.
void UiItemSetElement::SetEmpty() {
    _itemType = ItemType::None;
    _data.reset();
    icon->SetSprite("");
    grade->SetSprite("");
    tLv->SetText("");
}

void UiItemSetElement::OnClick_Element() {
    if (!_data) {
        return;
    }
    // A worn item is equipped already: the popup offers no equip action.
    PopUpManager::Show<Popup_ItemInfo>()->SetUi(*_data);
}

void UiTowerSetElement::Load(const Element& /*element*/) {
    icon = node()->Find<Image>("icon");
    tLv = node()->Find<Label>("tLv");
    Expose("OnClick_Element", &UiTowerSetElement::OnClick_Element);
}

// Leaves the level and the stored tower as they were, so a slot given a new type also needs the
// other overload, as DrawLoadout does. Without it the popup would show the former tower.
void UiTowerSetElement::SetUi(UnitType type) {
    towerType = type;
    icon->SetSprite(TowerDisplay::GetTowerIcon(type));
}

void UiTowerSetElement::SetUi(const std::optional<TowerData::Tower>& tower) {
    _data = tower;
    tLv->SetText(tower ? Format("{0}", tower->lv) : "");
}

// A deck tower without a record still opens the popup, filled from its type alone.
void UiTowerSetElement::OnClick_Element() {
    auto* info = PopUpManager::Show<Popup_TowerInfo>();
    info->SetUi(_data ? *_data : Popup_TowerInfo::NotOwned(towerType));
    info->ShowBtn(false);
}

// Static, since it needs only the saved badges and no page. Each ticker goes off again here once
// its list is empty.
void Page_Inventory::CheckTicker() {
    const BrandNew& badges = LocalSaving::GetBrandNew();
    RedDots::SetTicker(TickerType::NewItem, !badges.l_newItem.empty());
    RedDots::SetTicker(TickerType::NewTower, !badges.l_newTower.empty());
    RedDots::SetTicker(TickerType::NewPet, !badges.l_newPet.empty());
}

Page_Inventory* Page_Inventory::instance() {
    return current ? &*current : nullptr;
}

// Returns the first slot of the sort, or null when there is no page or no such slot.
UiItemSetElement* Page_Inventory::GetUiItemSetElement(ItemSort itemSort) {
    if (!current) {
        return nullptr;
    }
    for (const Handle<UiItemSetElement>& slot : current->listItemSetElements) {
        if (slot->_itemSort == itemSort) {
            return slot;
        }
    }
    return nullptr;
}

// Collects the slots in the order of the template's nodes, which ties deck position 0 to the first
// tower slot and preset 0 to the first toggle.
void Page_Inventory::Load(const Element& element) {
    LobbyPage::Load(element);
    for (UiItemSetElement* slot : node()->Find("itemSets")->AllInChildren<UiItemSetElement>()) {
        listItemSetElements.emplace_back(slot);
    }
    for (UiTowerSetElement* slot : node()->Find("towerSets")->AllInChildren<UiTowerSetElement>()) {
        listTowerSetElements.emplace_back(slot);
    }
    _heroPreview = node()->Find<UiHeroPreview>("heroPreview");
    _skin = node()->Find<Image>("skinIcon");
    // Pet nodes are numbered from 1 without gaps, as the first missing number ends the loop. With
    // pet1 to pet3 the three lists get indexes 0 to 2, and an index means the same slot in each of
    // them.
    for (int i = 1; Image* pet = node()->TryFind<Image>(Format("pet{0}", i)); ++i) {
        l_pets.emplace_back(pet);
        l_petPlus.emplace_back(node()->Find(Format("petPlus{0}", i)));
        l_petLocks.emplace_back(node()->Find(Format("petLock{0}", i)));
    }
    oPreset = node()->Find("oPreset");
    for (OnOff* toggle : oPreset->AllInChildren<OnOff>()) {
        l_presets.emplace_back(toggle);
    }
    oFilter = node()->Find("oFilter");
    oInventoryBox = node()->Find("oInventoryBox");
    // This button may be absent from a template, so its users test it for null.
    oBtnPet = node()->TryFind("oBtnPet");
    oBtnSkin = node()->Find("oBtnSkin");

    Expose("OnClick_Preset", &Page_Inventory::OnClick_Preset);
    Expose("OnClick_ChangeHero", &Page_Inventory::OnClick_ChangeHero);
    Expose("OnClick_Skin", &Page_Inventory::OnClick_Skin);
    Expose("OnClick_Cost", [] { OpenPopup(PopUpState::Popup_Cost); });
    Expose("OnClick_Filter", [] { PopUpManager::Show<Popup_ItemFilter>(); });
    Expose("OnClick_PetSlot", &Page_Inventory::OnClick_PetSlot);
}

// Owning a single pet opens the feature even if the tutorial has not reached it, so pets already
// held stay reachable.
bool Page_Inventory::PetsOpen() {
    return Lobby::IsOpen(TutoType::Inventory_Pet) || !PetData::info().l_p.empty();
}

void Page_Inventory::OnClick_PetSlot() {
    if (PetsOpen() && oBtnPet) {
        tabView_->Select(kPetTab);
    }
}

// The bodies are stored in button order, so a tab number from the tab view is also an index into
// tabs_.
void Page_Inventory::OnCreate() {
    current = this;
    tabView_ = node()->Get<TabView>();
    for (int tab = 0; tab < tabView_->Count(); ++tab) {
        tabs_.emplace_back(tabView_->Body(tab)->Get<InventoryTab>());
    }
    tabView_->changed.Add(this, [this](int tab) { GoSort(tab, -1); });
}

void Page_Inventory::OnRemove() {
    // Clears the pointer only if it still names this page. If another page was created before this
    // one went, that page stays current.
    if (current.Get() == this) {
        current = nullptr;
    }
}

// Turns any number that is not an index into null, so callers may pass a tab straight from a
// request.
InventoryTab* Page_Inventory::FindTab(int tab) const {
    return tab >= 0 && tab < std::ssize(tabs_) ? static_cast<InventoryTab*>(tabs_[tab]) : nullptr;
}

// With three tabs, 1 stays 1, while 5 and -1 both become 0. The body can still be null if the page
// has no tabs at all, hence the tests before its flags are read.
void Page_Inventory::GoSort(int tab, float /*scrollPosition*/) {
    // A tab that this page does not have leaves it on the first.
    sort = FindTab(tab) ? tab : 0;
    const InventoryTab* body = FindTab(sort);
    oFilter->SetActive(body && body->HasFilter());
    oInventoryBox->SetActive(body && body->InListFrame());
    UpdateUi();
}

void Page_Inventory::ShowPage(const PageRequest& request) {
    LobbyPage::ShowPage(request);
    // A negative sort means that the request names no tab, and the page reopens on the one it had.
    GoSort(request.sort < 0 ? sort : request.sort, -1);
    // Removing first keeps a single subscription when the page is shown twice without being
    // hidden; two would draw everything twice for each change.
    EventManager::Remove_Event<UEventType::InventoryChanged>(this);
    EventManager::Add_Event<UEventType::InventoryChanged>(this, [this] { UpdateUi(); });
}

void Page_Inventory::HidePage() {
    // Clearing the badges saves the loadout record, which must not redraw a page that is going away.
    EventManager::Remove_Event<UEventType::InventoryChanged>(this);
    LobbyPage::HidePage();
    // Leaving the page counts as having seen the new pets. Item and tower badges are not touched
    // here.
    LocalSaving::GetBrandNew().RemoveAllPets();
}

void Page_Inventory::OnClick_Preset(const std::string& preset) {
    LocalSaving::GetInventory().SetPreset(PageManager::heroType(), RequireInt(preset));
    UpdateUi();
}

void Page_Inventory::OnClick_ChangeHero() {
    // OpenPopup can return null, in which case there is nothing to wait for. Otherwise the redraw
    // reads the hero from PageManager again and so picks up a new choice.
    if (UIPopUp* popup = OpenPopup(PopUpState::Popup_HeroSelect)) {
        popup->AddCallBack(this, [this] { UpdateUi(); });
    }
}

void Page_Inventory::OnClick_Skin() {
    auto* skins = PopUpManager::Show<Popup_SkinSet>();
    skins->SetUi(PageManager::heroType());
    skins->AddCallBack(this, [this] { UpdateUi(); });
}

// Does nothing on an inactive page, so events and popup callbacks may call it at any time. The
// recovering_ test stops a record that was just deleted from starting another draw, and perhaps
// another failure, before the player has answered the popup.
void Page_Inventory::UpdateUi() {
    if (recovering_ || !node()->IsActive()) {
        return;
    }
    try {
        DrawLoadout(PageManager::heroType());
    } catch (const std::exception& error) {
        Log::Warning("The Gear page could not be drawn: {}", error.what());
        Recover();
    }
}

void Page_Inventory::DrawLoadout(UnitType heroType) {
    const HeroData::Hero* hero = HeroData::info().GetHero(heroType);
    // A hero without a record counts as level 0, which keeps its pet slots locked wherever a
    // higher level is required.
    const int heroLv = hero ? hero->lv : 0;
    Inventory& inventory = LocalSaving::GetInventory();

    // 1. Items, each in the slot of its sort.
    for (const Handle<UiItemSetElement>& slot : listItemSetElements) {
        // The list below holds only worn items, so a slot whose item was taken off would keep its
        // old picture if it were not emptied first.
        slot->SetEmpty();
    }
    const std::vector<ItemData::Item> items = ItemRules::GetEquipItemDatum(heroType);
    for (const ItemData::Item& item : items) {
        if (item.t == ItemType::None) {
            continue;
        }
        if (UiItemSetElement* slot = GetUiItemSetElement(ItemHelper::GetItemSort(item.t))) {
            slot->SetUi(item);
        }
    }
    // 2. The deck.
    const std::vector<UnitType> deck = TowerDeck::GetEquipTowers(heroType);
    for (size_t i = 0; i < listTowerSetElements.size(); ++i) {
        UiTowerSetElement* slot = listTowerSetElements[i];
        // Slots past the end of the deck are hidden: with five slots and a deck of three, indexes
        // 3 and 4 disappear.
        slot->node()->SetActive(i < deck.size());
        if (i < deck.size()) {
            slot->SetUi(deck[i]);
            const TowerData::Tower* owned = TowerData::info().GetTower(deck[i]);
            slot->SetUi(owned ? std::optional(*owned) : std::nullopt);
        }
    }
    // 3. Pets, each drawn from the id in its own slot; a pet no longer held leaves its slot empty.
    const Inventory::Slots pets = inventory.GetEquipPets(heroType);
    // A slot is locked while pets are closed, and until the hero reaches its level.
    const bool petsOpen = PetsOpen();
    // The level row depends on the hero's grade. A grade or slot that the table lacks makes at()
    // throw, which UpdateUi catches.
    const auto& required = PetHelper::PET_LV_REQUIRED.at(ToInt(HeroHelper::GetGrade(heroType)));
    for (size_t i = 0; i < l_pets.size(); ++i) {
        const PetData::Pet* pet = i < pets.size() ? PetData::info().GetPet(pets[i]) : nullptr;
        // If the slot needs level 20, a hero at 12 gets the lock and one at 20 the plus. A held
        // pet hides both, so exactly one of the three nodes is visible.
        const bool open = petsOpen && heroLv >= required.at(i);
        l_pets[i]->node()->SetActive(pet != nullptr);
        l_petPlus[i]->SetActive(!pet && open);
        l_petLocks[i]->SetActive(!pet && !open);
        if (pet) {
            l_pets[i]->SetSprite(PetDisplay::GetLobbyIcon(pet->t));
        }
    }
    // 4, 5. The pet tab.
    if (oBtnPet) {
        oBtnPet->SetActive(petsOpen);
    }
    for (const Handle<InventoryTab>& body : tabs_) {
        // Each body gets the hero, hidden ones too, and gets it before the Show calls below, so
        // that a tab never opens on the previous hero.
        body->SetHero(heroType, heroLv);
    }
    // 6, 7. The hero in its skin.
    const int skin = inventory.GetEquippedSkin(heroType);
    _heroPreview->SetUi(heroType, skin, items);
    _skin->SetSprite(HeroDisplay::GetHeroIcon(heroType, skin));
    // Skin 0 hides the whole frame around the icon, not just the picture.
    _skin->node()->parent()->SetActive(skin != 0);
    oBtnSkin->SetActive(Lobby::IsOpen(TutoType::Skin) || !HeroData::info().l_s.empty());
    // 8. Tabs.
    tabView_->SelectWithoutNotify(sort);
    for (int tab = 0; tab < std::ssize(tabs_); ++tab) {
        if (tab == sort) {
            // Also called on a tab that is already open, where it serves as the redraw. The pet
            // tab then keeps the filter of a running merge.
            tabs_[tab]->Show();
        } else {
            tabs_[tab]->Hide();
        }
    }
    // 9. Presets.
    oPreset->SetActive(HeroData::info().GetAccountLv() > kPresetLevel);
    const Inventory::Hero* loadout = inventory.GetHero(heroType);
    // A hero with no saved loadout shows the first preset as chosen.
    const int preset = loadout ? loadout->p : 0;
    for (int i = 0; i < std::ssize(l_presets); ++i) {
        l_presets[i]->Set(i == preset);
    }
    CheckTicker();
}

// What the page shows could not be drawn from the loadout record: it starts again from the default
// loadouts, says so, and goes back to the game page.
void Page_Inventory::Recover() {
    // Set before the record is deleted, so that a change event raised by the deletion finds
    // drawing already blocked.
    recovering_ = true;
    Inventory::Delete();
    _heroPreview->Init();
    Popup_Common::Show(Lan::Get("Str_Error"))
        ->SetBtn(true, false)
        ->SetCallBack(this, [] {})
        ->AddCallBack(this, [this] {
            // The only place that lifts the block. It comes before the page event, so the page can
            // draw again when the player returns.
            recovering_ = false;
            EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Game, -1);
        });
}

}  // namespace game
