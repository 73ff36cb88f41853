/*
 * Keeps one card for each catalogue item in four lists and matches them to what the player owns.
 * OnCreate clones the cards from a template and binds each to an item type; after that, Show only
 * refreshes, sorts, filters and reorders them. A tap opens the info popup, whose callback comes
 * back through the card to OnClickEquipped. That method equips the item and sends its icon flying
 * to the gear slot.
 */
#include "game/lobby_pages/inventory/inventory_sub_item.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/simple_effects.h"
#include "game/catalogue/item_helper.h"
#include "game/collection/items/popup_item_info.h"
#include "game/display/item_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/text_format.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/inventory/page_inventory.h"
#include "game/player/brand_new.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {
namespace {

// The order matters: Load fills l_trParents in this order, while lookups use ToInt(sort) - 1. A
// sort of value 3 must therefore stand third here.
constexpr std::array kSorts{ItemSort::MainWeapon, ItemSort::SubWeapon, ItemSort::Etc, ItemSort::Helmet};

}  // namespace

REGISTER_COMPONENT(UiItemCardElement);
REGISTER_COMPONENT(InventorySub_Item);

void UiItemCardElement::Load(const Element& /*element*/) {
    icon = node()->Find<Image>("icon");
    grade = node()->Find<Image>("grade");
    tLv = node()->Find<Label>("tLv");
    oNew = node()->Find("oNew");
    oNoHave = node()->Find("oNoHave");
    oLock = node()->Find("oLock");
    oEquip = node()->Find("oEquip");
    Expose("OnClick_Element", &UiItemCardElement::OnClick_Element);
}

// Binds the card to its item and must run before the other overload, which takes the base grade
// and the marks from _itemType.
void UiItemCardElement::SetUi(ItemType itemType, const Tracked* owner, EquipAction onEquipped) {
    onClickEquip = Owned(owner, std::move(onEquipped));
    _itemType = itemType;
    icon->SetSprite(ItemDisplay::GetItemIcon(itemType));
}

void UiItemCardElement::SetUi(const ItemData::Item* item) {
    if (item) {
        _data = *item;
        _lv = item->GetLv();
        _itemGrade = item->g;
        tLv->SetText(Lan::Format("Str_Lv", _lv));
    } else {
        // An item not owned still gets sortable values: level 0 and the lowest grade of its type.
        // Clearing _data is what makes IsOwned false.
        _data.reset();
        _lv = 0;
        _itemGrade = ItemHelper::GetMinimumItemGrade(_itemType);
        tLv->SetText("");
    }
    grade->SetSprite(ItemDisplay::GetItemGradeSprite(_itemGrade));
    oNoHave->SetActive(!item);
    const BrandNew& badges = LocalSaving::GetBrandNew();
    oLock->SetActive(item && badges.IsLock(item->id));
    oNew->SetActive(item && badges.IsItemNew(_itemType));
    // Compares by type with the gear of the page's current hero, so the mark goes stale when the
    // hero changes until the card is filled again.
    bool worn = false;
    if (item) {
        for (const Inventory::Hero::Item& slot :
             LocalSaving::GetInventory().GetEquipItems(PageManager::heroType())) {
            worn = worn || slot.type == _itemType;
        }
    }
    oEquip->SetActive(worn);
}

void UiItemCardElement::OnClick_Element() {
    auto* info = PopUpManager::Show<Popup_ItemInfo>();
    if (!_data) {
        // The popup needs an item to show, so a temporary one at base grade and level 1 stands in.
        // Its button is hidden and no equip callback is set.
        info->SetUi(ItemData::Item(_itemType, ItemHelper::GetMinimumItemGrade(_itemType), 1));
        info->HideBtn();
        return;
    }
    info->SetUi(*_data);
    info->SetCallBack(this, [this] {
        if (onClickEquip) {
            onClickEquip(this);
        }
    });
    // The mark and its saved record go together; clearing the mark alone would bring it back at
    // the next refresh.
    if (IsNew()) {
        oNew->SetActive(false);
        LocalSaving::GetBrandNew().RemoveItem(_itemType);
    }
}

bool UiItemCardElement::IsNew() const {
    return oNew->IsActiveSelf();
}

// Tells whether the item is missing from the inventory: it reads oNoHave, not the lock mark in
// oLock.
bool UiItemCardElement::IsLock() const {
    return oNoHave->IsActiveSelf();
}

void InventorySub_Item::Load(const Element& element) {
    InventoryTab::Load(element);
    _uiItemElement = node()->FindInChildren<UiItemCardElement>();
    for (const ItemSort sort : kSorts) {
        l_trParents.emplace_back(node()->Find(Format("list{0}", ToInt(sort))));
    }
}

void InventorySub_Item::OnCreate() {
    for (const ItemSort sort : kSorts) {
        std::vector<Handle<UiItemCardElement>>& cards = _dictItemElements[sort];
        // The template already sits in the first list and serves as its first card, so 3 main
        // weapons need 2 clones. The other sorts start empty and clone every card.
        if (sort == ItemSort::MainWeapon) {
            cards.emplace_back(_uiItemElement);
        }
        const std::vector<ItemType> items = ItemHelper::GetAllItems(sort);
        for (size_t i = 0; i < items.size(); ++i) {
            if (i >= cards.size()) {
                Node* parent = l_trParents.at(ToInt(sort) - 1);
                cards.emplace_back(_uiItemElement->node()->Clone(parent)->Get<UiItemCardElement>());
            }
            cards[i]->SetUi(items[i], this, [this](UiItemCardElement* card) { OnClickEquipped(card); });
            cards[i]->SetUi(ItemData::info().GetItem(items[i]));
        }
        // A sort without items leaves the template card of the first list unused.
        for (size_t i = items.size(); i < cards.size(); ++i) {
            cards[i]->node()->SetActive(false);
        }
        // Drops the switched-off template from the list, since a later refresh would otherwise
        // show it again.
        cards.resize(items.size());
    }
}

void InventorySub_Item::Show() {
    InventoryTab::Show();
    UpdateUi();
}

std::vector<UiItemCardElement*> InventorySub_Item::Cards(ItemSort sort) const {
    std::vector<UiItemCardElement*> shown;
    // Reads the nodes and not _dictItemElements, because UpdateUi moves cards that are not owned
    // to the end among the nodes only.
    for (Node* child : l_trParents.at(ToInt(sort) - 1)->children()) {
        if (auto* card = child->TryGet<UiItemCardElement>()) {
            shown.push_back(card);
        }
    }
    return shown;
}

void InventorySub_Item::UpdateUi() {
    const Inventory& inventory = LocalSaving::GetInventory();
    const ItemInventorySort order = inventory.sort;
    const ItemInventoryShow filter = inventory.show;
    // On what the cards showed before this refresh; ties by item type.
    const auto before = [order](const Handle<UiItemCardElement>& a, const Handle<UiItemCardElement>& b) {
        switch (order) {
        case ItemInventorySort::ByGradeHigh:
            if (a->_itemGrade != b->_itemGrade) {
                return a->_itemGrade > b->_itemGrade;
            }
            break;
        case ItemInventorySort::ByGradeLow:
            if (a->_itemGrade != b->_itemGrade) {
                return a->_itemGrade < b->_itemGrade;
            }
            break;
        case ItemInventorySort::ByLevel:
            if (a->_lv != b->_lv) {
                return a->_lv > b->_lv;
            }
            break;
        // Any other order skips the comparison above and sorts by item type alone.
        default:
            break;
        }
        return ToInt(a->_itemType) < ToInt(b->_itemType);
    };
    const int accountLv = HeroData::info().GetAccountLvTuple().lv;
    for (auto& [sort, cards] : _dictItemElements) {
        std::ranges::stable_sort(cards, before);
        for (const Handle<UiItemCardElement>& card : cards) {
            card->SetUi(ItemData::info().GetItem(card->_itemType));
            // Moving each card to the end in turn leaves the nodes in the order of the sorted
            // vector.
            card->node()->SetAsLastSibling();
        }
        std::vector<UiItemCardElement*> notOwned;
        for (const Handle<UiItemCardElement>& card : cards) {
            const bool owned = card->IsOwned();
            bool shown = true;
            if (filter == ItemInventoryShow::OnlyPossess) {
                shown = owned;
            } else if (filter == ItemInventoryShow::Standard) {
                // With a chart level of 12, account level 10 hides the card unless the item is
                // owned, and level 12 shows it. Filters other than these two show everything.
                shown = owned || ChartManager::GetDataInt(Chart::Chart_Item, card->_itemType, "AccountLv") <=
                                     accountLv;
            }
            card->node()->SetActive(shown);
            if (!owned) {
                notOwned.push_back(card);
            }
        }
        // Done after the first pass, so both groups keep their sorted order: A, B, C with only B
        // not owned ends as A, C, B.
        for (UiItemCardElement* card : notOwned) {
            card->node()->SetAsLastSibling();
        }
    }
}

void InventorySub_Item::OnClickEquipped(UiItemCardElement* card) {
    const ItemType type = card->_itemType;
    // Equipping comes before the search for the gear slot, so a missing page or slot costs only
    // the flying icon.
    LocalSaving::GetInventory().EquipItem(PageManager::heroType(), type);
    UiItemSetElement* slot = Page_Inventory::GetUiItemSetElement(ItemHelper::GetItemSort(type));
    if (!Page_Inventory::instance() || !slot) {
        return;
    }
    auto* fly = Instantiate<Ef_Fly>("Ef_Fly", EfTr::GetTr(EfTrType::LobbyUI));
    fly->SetSprite(ItemDisplay::GetItemIcon(type));
    fly->SetTarget(card->node()->position(), slot->node()->position());
}

}  // namespace game
