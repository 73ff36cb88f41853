/*
 * Shows a card for each tower with its level and pieces, and leads from a card to the hero's deck.
 * OnCreate makes the cards and binds their types, but their owned data arrives only with Show. A
 * tap opens the info popup; its callback opens the position picker, and the tower is equipped once
 * a position is picked there.
 */
#include "game/lobby_pages/inventory/inventory_sub_tower.h"

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/tower_helper.h"
#include "game/collection/towers/popup_tower_info.h"
#include "game/display/tower_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/text_format.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/tower_deck.h"

namespace game {

REGISTER_COMPONENT(UiTowerCardElement);
REGISTER_COMPONENT(InventorySub_Tower);

void UiTowerCardElement::Load(const Element& /*element*/) {
    icon = node()->Find<Image>("icon");
    oEquip = node()->Find("oEquip");
    oLock = node()->Find("oLock");
    oNew = node()->Find("oNew");
    oLv = node()->Find("oLv");
    tLv = node()->Find<Label>("tLv");
    tExp = node()->Find<Label>("tExp");
    expGauge = node()->Find<Image>("expGauge");
    Expose("OnClick_Tower", &UiTowerCardElement::OnClick_Tower);
}

// Has to run before the other overload, which reads _towerType for the equipped and new marks.
void UiTowerCardElement::SetUi(UnitType towerType, const Tracked* owner, EquipAction onEquipped) {
    onClickEquip = Owned(owner, std::move(onEquipped));
    _towerType = towerType;
    icon->SetSprite(TowerDisplay::GetTowerIcon(towerType));
}

void UiTowerCardElement::SetUi(const TowerData::Tower* tower) {
    constexpr int kMax = TowerHelper::TOWER_MAX_LV;
    if (tower) {
        _data = *tower;
        oLv->SetActive(true);
        tLv->SetText(Format("{0}", tower->lv));
        // The top level is handled apart, so no piece count is requested for a level beyond it,
        // and the gauge is simply full.
        if (tower->lv >= kMax) {
            tExp->SetText(Lan::Get("Str_Max"));
            expGauge->SetFill(1);
        } else {
            const int need = TowerHelper::GetNeedPiece(tower->lv, TowerHelper::GetTowerGrade(tower->t));
            tExp->SetText(Format("{0}/{1}", tower->c, need));
            // 5 pieces of 20 show as "5/20" and fill the gauge to 0.25. Without the casts, integer
            // division would give 0.
            expGauge->SetFill(static_cast<float>(tower->c) / static_cast<float>(need));
        }
        oEquip->SetActive(TowerDeck::IsTowerEquipped(PageManager::heroType(), _towerType));
    } else {
        _data.reset();
        oLv->SetActive(false);
        tExp->SetText("-");
        expGauge->SetFill(0);
        oEquip->SetActive(false);
    }
    oLock->SetActive(!tower);
    // Two reasons raise the mark: a new tower, or enough to level up. A tap clears it, but a tower
    // that can still level up gets it back at the next refresh.
    oNew->SetActive(tower && (LocalSaving::GetBrandNew().IsTowerNew(_towerType) || tower->IsAbleToLvUp()));
}

void UiTowerCardElement::OnClick_Tower() {
    auto* info = PopUpManager::Show<Popup_TowerInfo>();
    if (!_data) {
        info->SetUi(Popup_TowerInfo::NotOwned(_towerType));
        info->ShowBtn(false);
        return;
    }
    info->SetUi(*_data);
    // The tower to equip is the one the popup passes back, not necessarily the card's own
    // _towerType.
    info->SetCallBack(this, [this](UnitType shown) {
        if (onClickEquip) {
            onClickEquip(shown);
        }
    });
    if (IsNew()) {
        oNew->SetActive(false);
        LocalSaving::GetBrandNew().RemoveTower(_towerType);
    }
}

bool UiTowerCardElement::IsNew() const {
    return oNew->IsActiveSelf();
}

void InventorySub_Tower::Load(const Element& element) {
    InventoryTab::Load(element);
    _uiTowerCardElement = node()->FindInChildren<UiTowerCardElement>();
}

void InventorySub_Tower::OnCreate() {
    const std::vector<UnitType> towers = TowerHelper::GetAllTowers();
    // The template is the first card, so 5 towers need 4 clones.
    _listElements.emplace_back(_uiTowerCardElement);
    for (size_t i = 0; i < towers.size(); ++i) {
        if (i >= _listElements.size()) {
            Node* first = _uiTowerCardElement->node();
            _listElements.emplace_back(first->Clone(first->parent())->Get<UiTowerCardElement>());
        }
        _listElements[i]->SetUi(towers[i], this, [this](UnitType type) { OnClick_EquipTower(type); });
    }
}

void InventorySub_Tower::Show() {
    // Refreshes the cards before the tab is switched on, so it appears with current data.
    UpdateUi();
    InventoryTab::Show();
}

void InventorySub_Tower::UpdateUi() {
    // Chart order, then every tower not owned after the owned ones.
    for (const Handle<UiTowerCardElement>& card : _listElements) {
        card->SetUi(TowerData::info().GetTower(card->_towerType));
        card->node()->SetAsLastSibling();
    }
    // A second pass keeps chart order within both groups: A, B, C, D with B and D not owned ends
    // as A, C, B, D.
    for (const Handle<UiTowerCardElement>& card : _listElements) {
        if (!card->IsOwned()) {
            card->node()->SetAsLastSibling();
        }
    }
}

void InventorySub_Tower::OnClick_EquipTower(UnitType towerType) {
    const UnitType hero = PageManager::heroType();
    auto* select = PopUpManager::Show<Popup_TowerSelect>();
    // The hero is captured by value when the picker opens, so changing the page's hero meanwhile
    // does not redirect the tower to another deck.
    select->SetEquips(hero, this, [hero, towerType](int position) {
        LocalSaving::GetInventory().EquipTower(hero, towerType, position);
    });
}

}  // namespace game
