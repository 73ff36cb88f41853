/*
 * Fills one details popup from either a card or a tower on the field. SetUi works out a tower
 * card's figures from its type, level and buffs, while SetTower asks the tower itself; both then
 * go through ShowTowerHeading and ShowStats. The popup is reused, so each path must set or hide
 * the sections that the other may have left on. The picture is either a flat icon or a live model,
 * and ShowImage clears the old model in both cases.
 */
#include "game/battle_ui/popups/popup_card_info.h"

#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle_ui/hand/card_face.h"
#include "game/display/tower_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/towers/tower_manager.h"
#include "game/towers/tower_units.h"

namespace game {

REGISTER_COMPONENT(Popup_CardInfo);

void Popup_CardInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    tile = node()->Find<Widget>("tile");
    icon = tile->node()->Find<Image>("icon");
    oRawImage = node()->Find<FigureView>("oRawImage");
    tCardName = node()->Find<Label>("title");
    tCardExplain = node()->Find<Label>("tCardExplain");
    oTowerStat = node()->Find("oTowerStat");
    tKill = node()->Find<Label>("tKill");
    oBuff = node()->Find("oBuff");
}

void Popup_CardInfo::OnHidden() {
    // ShowTower instantiates a model for each showing, so it is cleared when the popup goes.
    oRawImage->Clear();
}

void Popup_CardInfo::SetUi(const StructShopCard& card) {
    // SetTower may have left these two on; they describe a tower on the field, not a card.
    oBuff->SetActive(false);
    tKill->node()->SetActive(false);
    if (card.type != ShopGoodsType::Tower) {
        oTowerStat->SetActive(false);
        tile->SetBackground(InGameShopHelper::GetCardColor(card));
        ShowImage(InGameShop::GetCardSprite(card));
        tCardName->SetText(InGameShopHelper::GetCardName(card.type));
        tCardExplain->SetText(InGameShopHelper::GetColoredExplain(card, "#FF2000FF"));
        return;
    }
    // In a tower card, etc holds the tower type.
    const auto type = static_cast<UnitType>(card.etc);
    const TowerManager::Buffs buffs = BuffManager::GetTowerBuffs(type);
    ShowTowerHeading(type, card.lv);
    // Stats is filled by position and its fields are all floats, so two swapped values would
    // compile and show in each other's row.
    ShowStats({TowerManager::GetStat_Att(buffs, type, card.lv), TowerManager::GetStat_Aspd(buffs, type),
               TowerManager::GetStat_Range(type), TowerManager::GetStat_Cri(type),
               TowerManager::GetStat_CriDmg(type)});
    const std::vector<float>& ranges = TowerManager::GetData(type).Range;
    // A tower without ranges, or whose first range is 0, shows no stats at all.
    oTowerStat->SetActive(!ranges.empty() && ranges.front() > 0);
}

void Popup_CardInfo::SetTower(Tower* tower) {
    ShowTowerHeading(tower->unitType, tower->lv);
    ShowStats({tower->GetAtt(), tower->GetAspd(Tower::kUnfloored), tower->GetRange(), tower->GetCri(),
               tower->GetCriDmg()});
    oTowerStat->SetActive(true);
    tKill->SetText(Lan::Format("Str_Kill", tower->GetKillCnt()));
    tKill->node()->SetActive(true);

    const CrowdControl egg = CrowdControl::AttUp_By_Hero22;
    // The count is read only while the effect is on the tower; otherwise 0 hides the section.
    const int eggs = tower->IsCC(egg) ? tower->GetCC(egg).count : 0;
    oBuff->SetActive(eggs > 0);
    oBuff->Find<Label>("label")->SetKey("InShop_122");
    oBuff->Find<Label>("value")->SetText(Format("{0}", eggs));
}

void Popup_CardInfo::ShowTowerHeading(UnitType type, int lv) {
    if (ChartManager::GetDataInt(Chart::Chart_Tower, type, "Available") == 1) {
        ShowTower(type, lv);
    } else {
        ShowImage(TowerDisplay::GetTowerIcon(type));
    }
    // GetCardColor takes a card, so one is made up with just the tower type.
    tile->SetBackground(InGameShopHelper::GetCardColor({.etc = static_cast<int>(type)}));
    // Levels count from 0 but show from 1: lv 0 reads as 1, and ShowTower names its animation with
    // the same shift.
    tCardName->SetText(TowerDisplay::GetTowerName(type) + " " + Lan::Format("Str_Lv", lv + 1));
    tCardExplain->SetText(TowerDisplay::GetTowerExplain(type));
}

void Popup_CardInfo::ShowTower(UnitType type, int lv) {
    // Must come first: it removes the old model and switches off the view, which the next line
    // turns on again.
    ShowImage("");
    oRawImage->node()->SetActive(true);
    Node* model = TowerUnits::InstantiateTower(type, oRawImage->stage())->SetLobby(lv);
    if (Animator* animator = model->FindInChildren<Animator>()) {
        animator->Play(Format("{0}_{1}", lv + 1, EnumName(UnitState::Idle)));
    }
}

void Popup_CardInfo::ShowImage(std::string_view sprite) {
    oRawImage->Clear();
    oRawImage->node()->SetActive(false);
    icon->SetSprite(sprite);
}

void Popup_CardInfo::ShowStats(const Stats& stats) {
    const auto show = [this](std::string_view row, const std::string& text) {
        oTowerStat->Find(row)->Find<Label>("value")->SetText(text);
    };
    show("tTower_Att", Format("{0:N0}", stats.attack));
    show("tTower_Aspd", TowerDisplay::GetTowerAspdString(stats.interval));
    show("tTower_Range", Format("{0}", stats.range));
    // Both critical figures are per cents already and are printed unscaled: 25 becomes 25%.
    show("tTower_Cri", Format("{0:F0}%", stats.critical));
    show("tTower_CriDmg", Format("{0:F0}%", stats.criticalDamage));
}

}  // namespace game
