/*
 * Lets the player view, wear and buy hero skins. Popup_SkinSet lists one hero's skins in
 * UiSkinElement cells, working out the owned and worn flags itself and redrawing when the
 * inventory changes. A cell changes the equipped skin through the shared inventory, or closes the
 * popups and leads to where the skin is obtained. Popup_SkinBuyView works from a shop package
 * instead: it reads the hero and skin from the shop chart, and after a successful purchase shows
 * the rewards and equips the skin.
 */
#include "game/collection/heroes/skin_screens.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/collection/heroes/ui_hero_preview.h"
#include "game/display/hero_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/lobby/shell/page_type.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/reward_tables.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// Searches the player's current skin list on every call, so the answer follows HeroData and not
// what a cell was last drawn with.
bool IsSkinOwned(int skinID) {
    return std::ranges::find(HeroData::info().l_s, skinID) != HeroData::info().l_s.end();
}

}  // namespace

REGISTER_COMPONENT(UiSkinElement);
REGISTER_COMPONENT(Popup_SkinSet);
REGISTER_COMPONENT(Popup_SkinBuyView);

void UiSkinElement::Load(const Element& /*element*/) {
    icon = node()->Find<Image>("icon");
    oNowEquip = node()->Find("oNowEquip");
    oNoHave = node()->Find("oNoHave");
    tEquip = node()->Find("oBtnEquip")->Find<Label>("text");
    tExplain = node()->Find<Label>("tExplain");
    oBtnEquip = node()->Find("oBtnEquip");
    Expose("OnClick_Equip", &UiSkinElement::OnClick_Equip);
    Expose("OnClick_Buy", &UiSkinElement::OnClick_Buy);
}

// The caller decides owned and worn; the cell keeps both for the later taps, so it must be set
// again whenever either changes.
void UiSkinElement::SetUi(UnitType hero, int skin, bool owned, bool worn) {
    heroType = hero;
    skinID = skin;
    owned_ = owned;
    worn_ = worn;
    icon->SetSprite(HeroDisplay::GetHeroLobby(hero, skin));
    oNowEquip->SetActive(worn);
    tEquip->SetText(Lan::Get(worn ? "Str_UnEquip" : "Str_Equip"));
    tExplain->SetText(
        Lan::Get(Format("OutGame_Stat_{0}", ChartManager::GetDataInt(Chart::Chart_Skin, skin, "Stat"))));
    // The not-owned mark and the equip button are opposites: exactly one of the two is switched on
    // after each SetUi.
    oNoHave->SetActive(!owned);
    oBtnEquip->SetActive(owned);
}

bool UiSkinElement::IsWorn() const {
    return oNowEquip->IsActiveSelf();
}

void UiSkinElement::OnClick_Equip() {
    // The worn skin goes into battle and into its result: only an owned one can be worn.
    if (!owned_ || !IsSkinOwned(skinID)) {
        return;
    }
    // Skin 0 stands for wearing none. Tapping skin 12 while it is worn sends 0; tapping it while
    // another is worn sends 12.
    LocalSaving::GetInventory().EquipSkin(heroType, worn_ ? 0 : skinID);
}

void UiSkinElement::OnClick_Buy() {
    // Popups close before the chart is consulted, so they close even for a value that leads to no
    // page.
    PopUpManager::HideAll();
    // The skin's "Purchase" value picks the destination. Value 2 has no page and only explains
    // itself in a toast, 3 also hands over the hero, and a value outside 0 to 4 does nothing more.
    switch (ChartManager::GetDataInt(Chart::Chart_Skin, skinID, "Purchase")) {
    case 0:
        EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Shop, 3);
        break;
    case 1:
        EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Game, 208);
        break;
    case 2:
        ToastManager::SetText(Lan::Get("Str_Warning_SeasonSkin"));
        break;
    case 3:
        EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Game, 210, false, -1.0f, heroType);
        break;
    case 4:
        EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Game, 209);
        break;
    default:
        break;
    }
}

void Popup_SkinSet::Load(const Element& element) {
    UIPopUp::Load(element);
    // The first cell found is both the first entry and the pattern that UpdateUi clones, so
    // listElements holds at least this one from here on.
    listElements.emplace_back(node()->FindInChildren<UiSkinElement>());
}

void Popup_SkinSet::ShowUI() {
    UIPopUp::ShowUI();
    // Removing before adding keeps a single subscription however often the popup is shown;
    // otherwise one inventory change would redraw the list several times.
    EventManager::Remove_Event<UEventType::InventoryChanged>(this);
    EventManager::Add_Event<UEventType::InventoryChanged>(this, [this] { UpdateUi(); });
}

// Chooses the hero and draws the cells; ShowUI alone does neither. ViewShown goes out last, when
// the cells already show this hero, and is not repeated by later redraws through UpdateUi.
void Popup_SkinSet::SetUi(UnitType hero) {
    heroType = hero;
    UpdateUi();
    EventManager::Invoke_Event<UEventType::ViewShown>(*node());
}

void Popup_SkinSet::UpdateUi() {
    // Cells are reused between heroes, so they are hidden first. Going from a hero with four skins
    // to one with two leaves cells 2 and 3 hidden instead of showing the former hero's skins.
    for (const Handle<UiSkinElement>& cell : listElements) {
        cell->node()->SetActive(false);
    }
    const std::vector<int> skins = HeroHelper::GetHeroSkins(heroType);
    const int worn = LocalSaving::GetInventory().GetEquippedSkin(heroType);
    for (size_t i = 0; i < skins.size(); ++i) {
        // Grows the list only when it runs short: with one cell and three skins, i = 1 and i = 2
        // each clone the first cell under the same parent. Clones stay in the list for later
        // heroes.
        if (i >= listElements.size()) {
            Node* first = listElements[0]->node();
            listElements.emplace_back(first->Clone(first->parent())->Get<UiSkinElement>());
        }
        listElements[i]->SetUi(heroType, skins[i], IsSkinOwned(skins[i]), skins[i] == worn);
        listElements[i]->node()->SetActive(true);
    }
}

// Spare cells left from a hero with more skins are inactive and so left out; the rest come in the
// order of GetHeroSkins.
std::vector<UiSkinElement*> Popup_SkinSet::ShownCells() const {
    std::vector<UiSkinElement*> shown;
    for (const Handle<UiSkinElement>& cell : listElements) {
        if (cell->node()->IsActiveSelf()) {
            shown.push_back(cell);
        }
    }
    return shown;
}

void Popup_SkinBuyView::Load(const Element& element) {
    UIPopUp::Load(element);
    _heroPreview = node()->Find<UiHeroPreview>("heroPreview");
    tPrice = node()->Find("oBtnBuy")->Find<Label>("text");
    tAbility = node()->Find<Label>("tAbility");
    for (UiRewardElement* cell : node()->Find("rewards")->AllInChildren<UiRewardElement>()) {
        listRewardElements.emplace_back(cell);
    }
    oBtnBuy = node()->Find("oBtnBuy");
    Expose("OnClick_Buy", &Popup_SkinBuyView::OnClick_Buy);
}

void Popup_SkinBuyView::SetUi(ShopID id) {
    shopID = id;
    // For a skin package the shop chart holds the hero in "Etc" and the skin in "Etc2"; the
    // preview, the stat text and the later equip depend on these two.
    heroType = static_cast<UnitType>(ChartManager::GetDataInt(Chart::Chart_Shop, id, "Etc"));
    skinID = ChartManager::GetDataInt(Chart::Chart_Shop, id, "Etc2");
    _heroPreview->SetUi(heroType, skinID, ItemRules::GetEquipItemDatum(heroType));
    tPrice->SetText(ShopHelper::GetInAppPrice(id));
    const std::vector<Reward> rewards = RewardTables::GetPackageRewards(id);
    // A cell past the package's last reward would be an empty frame.
    for (size_t i = 0; i < listRewardElements.size(); ++i) {
        listRewardElements[i]->node()->SetActive(i < rewards.size());
        if (i < rewards.size()) {
            listRewardElements[i]->SetReward(rewards[i]);
        }
    }
    tAbility->SetText(
        Lan::Get(Format("OutGame_Stat_{0}", ChartManager::GetDataInt(Chart::Chart_Skin, skinID, "Stat"))));
    oBtnBuy->SetActive(!IsSkinOwned(skinID));
}

void Popup_SkinBuyView::OnClick_Buy() {
    // Checked before the purchase starts, so the player does not pay for a skin whose hero they
    // lack.
    if (!HeroData::info().GetHero(heroType)) {
        ToastManager::SetText(Lan::Get("Str_NoHero"));
        return;
    }
    Page_Shop::BuyInApp(shopID, this, [this](const ApiCallBack& result) {
        if (!result.success) {
            ShopPopups::NetworkError();
            return;
        }
        ShopPopups::ShowRewardPopup(result.listRewards);
        // Reached only on success: a failed purchase returns above, leaving the popup open and the
        // equipped skin as it was.
        LocalSaving::GetInventory().EquipSkin(heroType, skinID);
        HideUI();
    });
}

}  // namespace game
