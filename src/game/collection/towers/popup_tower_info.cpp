/*
 * Holds the popup that shows a single tower and the one that picks a deck slot. In the first,
 * every route ends in SetUi, which keeps a copy of the record in `_data`; the buttons work from
 * its type, and each save event reads the owned record again. Both popups take a callback from
 * their opener and use it once. Popup_TowerInfo's ShowUI drops the callback, so the opener must
 * set it after showing the popup.
 */
#include "game/collection/towers/popup_tower_info.h"

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/stats/buff_display.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/tower_helper.h"
#include "game/catalogue/unit_type.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/text_format.h"
#include "game/lobby/game_page/ui_guide_quest.h"
#include "game/lobby/lobby.h"
#include "game/player/server/server_manager.h"
#include "game/player/tower_deck.h"
#include "game/towers/tower.h"
#include "game/towers/tower_units.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// Next and previous step through these ids one by one, so each number from 601 to 638 has to be a
// tower that SetUi can show.
constexpr UnitType kFirstTower{601};
constexpr UnitType kLastTower{638};

// The first level offer of that kind for the unit at that level, if there is one.
void OfferLevelPackage(PackageType kind, int unit, int level) {
    for (const ShopID shopID : ShopHelper::GetPackageTypes(kind)) {
        // "Etc" holds the unit and "Etc2" the level; both must match. The return after the first
        // match keeps a second offer from opening on top.
        if (ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc") == unit &&
            ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Etc2") == level) {
            ShopPopups::AddHotDealAndShowPackagePopup(shopID, ServerManager::GetServerTime());
            return;
        }
    }
}

// Joins the ends of the range: 639 becomes 601, and 600 becomes 638.
UnitType Wrap(int type) {
    if (type > ToInt(kLastTower)) {
        return kFirstTower;
    }
    if (type < ToInt(kFirstTower)) {
        return kLastTower;
    }
    return static_cast<UnitType>(type);
}

}  // namespace

REGISTER_COMPONENT(UiTowerAbilityElement);
REGISTER_COMPONENT(Popup_TowerInfo);
REGISTER_COMPONENT(Popup_TowerSelect);

void UiTowerAbilityElement::Load(const Element& /*element*/) {
    tNeedLv = node()->Find<Label>("tNeedLv");
    tExplain = node()->Find<Label>("tUnlock");
    oLock = node()->Find("oLock");
}

// `idx` picks the description, while `buffType` gives the level that unlocks the ability. Reaching
// that level is enough: with a need of 5, level 4 is locked and level 5 is not.
void UiTowerAbilityElement::SetUi(UnitType towerType, BuffType buffType, int level, int idx) {
    tExplain->SetText(UiTexts::ConvertDigitToColor(BuffDisplay::GetTowerAbilityExplain(towerType, idx)));
    const int need = ChartManager::GetDataInt(Chart::Chart_Buff, buffType, "TowerLv");
    tNeedLv->SetText(Format("{0}", need));
    oLock->SetActive(level < need);
}

// Reads the lock icon itself, so the answer is that of the last SetUi.
bool UiTowerAbilityElement::IsLocked() const {
    return oLock->IsActiveSelf();
}

void Popup_TowerInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    trTower = node()->Find<FigureView>("trTower");
    tName = node()->Find<Label>("title");
    tExplain = node()->Find<Label>("tExplain");
    tAtk = node()->Find("tAtk")->Find<Label>("value");
    tApsd = node()->Find("tApsd")->Find<Label>("value");
    tRange = node()->Find("tRange")->Find<Label>("value");
    tTile = node()->Find<Label>("tTile");
    imgTile = node()->Find<Image>("imgTile");
    tRarity = node()->Find<Label>("tRarity");
    tLvAtt = node()->Find<Label>("tLvAtt");
    for (UiTowerAbilityElement* row : node()->Find("abilities")->AllInChildren<UiTowerAbilityElement>()) {
        listAbilities.emplace_back(row);
    }
    tLv = node()->Find<Label>("tLv");
    tExp = node()->Find<Label>("tExp");
    expGauge = node()->Find<Image>("expGauge");
    oLvUp = node()->Find("oLvUp");
    oBtn = node()->Find("oBtn");
    Expose("OnClick_Equip", &Popup_TowerInfo::OnClick_Equip);
    Expose("OnClick_Next", &Popup_TowerInfo::OnClick_Next);
    Expose("OnClick_Prev", &Popup_TowerInfo::OnClick_Prev);
    Expose("OnClick_LvUp", &Popup_TowerInfo::OnClick_LvUp);
}

void Popup_TowerInfo::ShowUI() {
    UIPopUp::ShowUI();
    // An action given by an earlier opener is for that opener's tower.
    onEquipped = {};
    oBtn->SetActive(true);
    // Removed before it is added, so showing the popup again without hiding it first does not
    // leave two listeners.
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
    EventManager::Add_Event<UEventType::ServerDataSaved>(this, [this] { Reread(); });
}

void Popup_TowerInfo::HideUI() {
    UIPopUp::HideUI();
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
}

// A tower the player does not own has no record, and the view stays as it is.
void Popup_TowerInfo::Reread() {
    if (const TowerData::Tower* owned = TowerData::info().GetTower(_data.t)) {
        SetUi(*owned);
    }
}

void Popup_TowerInfo::SetUi(const TowerData::Tower& record) {
    _data = record;
    const UnitType t = record.t;
    const TowerGrade g = TowerHelper::GetTowerGrade(t);
    constexpr int kMax = TowerHelper::TOWER_MAX_LV;
    tName->SetText(TowerDisplay::GetTowerName(t));
    tExplain->SetText(TowerDisplay::GetTowerExplain(t));
    tRarity->SetText(TowerDisplay::GetTowerGradeName(g));
    tRarity->SetColor(TowerDisplay::GetGradeColor(g));
    tAtk->SetText(Format("{0}", TowerHelper::GetTowerAtk(t)));
    // Shown as the inverse of the stored value: 0.8 appears as 1.25.
    tApsd->SetText(Format("{0:F2}", 1 / TowerHelper::GetTowerAspd(t)));
    tRange->SetText(Format("{0}", TowerHelper::GetTowerRange(t)));
    tTile->SetText(Format("{0}", TowerHelper::GetTileCnt(t)));
    imgTile->SetSprite(ChartManager::GetData(Chart::Chart_Tower, t, "TileImage"));

    const int level = record.lv;
    const int need = TowerHelper::GetNeedPiece(level, g);
    tLv->SetText(Lan::Format("Str_Lv", level));
    // Below the top level the text and the gauge show pieces held against pieces needed: 5 of 20
    // gives "5/20" and a quarter. At the top level the need is not used, so the gauge is simply
    // full.
    tExp->SetText(level >= kMax ? Lan::Get("Str_Max") : Format("{0}/{1}", record.c, need));
    expGauge->SetFill(level >= kMax ? 1 : static_cast<float>(record.c) / static_cast<float>(need));
    // Ownership is checked as well because Show also passes in a record for towers the player
    // lacks.
    oLvUp->SetActive(TowerData::info().GetTower(t) && level < kMax && record.c >= need);

    const int bonus = ChartManager::GetDataInt(Chart::Chart_Tower, t, "LvUpAtt");
    std::string line = Lan::Format("Str_LevelAttUp", bonus);
    // The bonus counts from level 2, once per level gained: 10 per level at level 4 adds "(+30%)".
    if (bonus > 0 && level >= 2) {
        line = Format("{0}<color=#FF7F50>(+{1}%)</color>", line, bonus * (level - 1));
    }
    tLvAtt->SetText(line);

    // SetUi runs again on every step and every save, so the previous model is cleared before the
    // next one is placed.
    trTower->Clear();
    Node* model = TowerUnits::InstantiateTower(t, trTower->stage())->SetLobby();
    if (auto* animator = model->FindInChildren<Animator>()) {
        animator->Play(Format("1_{0}", EnumName(UnitState::Idle)));
    }

    const std::vector<BuffType> buffs = TowerHelper::GetTowerBuffs(t);
    // The layout fixes the number of rows: spare rows are hidden, and abilities beyond the last
    // row are not shown.
    for (size_t i = 0; i < listAbilities.size(); ++i) {
        listAbilities[i]->node()->SetActive(i < buffs.size());
        if (i < buffs.size()) {
            listAbilities[i]->SetUi(t, buffs[i], level, static_cast<int>(i));
        }
    }
}

// Sets the equip button by ownership, so a caller that wants it otherwise must call ShowBtn
// afterwards. Next and previous come through here too and set it anew for each tower.
void Popup_TowerInfo::Show(UnitType towerType) {
    const TowerData::Tower* owned = TowerData::info().GetTower(towerType);
    SetUi(owned ? *owned : NotOwned(towerType));
    oBtn->SetActive(owned != nullptr);
}

void Popup_TowerInfo::ShowBtn(bool shown) {
    oBtn->SetActive(shown);
}

void Popup_TowerInfo::SetCallBack(const Tracked* owner, EquipAction action) {
    // An empty action is left unwrapped, so the test in OnClick_Equip still sees it as empty.
    onEquipped = action ? EquipAction(Owned(owner, std::move(action))) : EquipAction();
}

// The action receives the tower on view now, which may not be the one the popup opened with. It is
// taken out, and the type copied, before hiding, so it runs at most once and may open this popup
// again. If the tower is not owned, the popup just closes.
void Popup_TowerInfo::OnClick_Equip() {
    const EquipAction action = std::exchange(onEquipped, {});
    const UnitType shown = _data.t;
    const bool owned = TowerData::info().GetTower(shown) != nullptr;
    HideUI();
    if (action && owned) {
        action(shown);
    }
}

void Popup_TowerInfo::OnClick_Next() {
    Show(Wrap(ToInt(_data.t) + 1));
}

void Popup_TowerInfo::OnClick_Prev() {
    Show(Wrap(ToInt(_data.t) - 1));
}

void Popup_TowerInfo::OnClick_LvUp() {
    const UnitType t = _data.t;
    PopUpManager::Network(true);
    // `t` is captured because the player's view may have moved to another tower by the time the
    // reply comes; the result still concerns the tower that was upgraded, and the popup returns to
    // it.
    API::TowerLvUp(t, {this, [this, t](const ApiCallBack& result) {
                           // Comes before the checks below so that each way out has ended the wait
                           // begun above.
                           PopUpManager::Network(false);
                           if (!result.success) {
                               // Nothing was spent: the player may try again.
                               ShopPopups::NetworkError();
                               return;
                           }
                           const TowerData::Tower* owned = TowerData::info().GetTower(t);
                           if (!owned) {
                               return;
                           }
                           SetUi(*owned);
                           Sound_Manager::Play_Sound("UpgradeSuccess");
                           OfferLevelPackage(PackageType::TowerLv, ToInt(t), owned->lv);
                       }});
}

void Popup_TowerSelect::Load(const Element& element) {
    UIPopUp::Load(element);
    // The three lists are filled in the same pass, so one index means the same slot in all of
    // them.
    for (Node* slot : node()->Find("slots")->children()) {
        l_slots.emplace_back(slot);
        l_towerIcons.emplace_back(slot->Find<Image>("icon"));
        l_towerLvs.emplace_back(slot->Find<Label>("tLv"));
    }
    Expose("OnClick_Idx", &Popup_TowerSelect::OnClick_Idx);
}

// Icons and levels come from two separate lookups, each checked against its own length. A slot
// past the end of the types is blanked, and one without an owned record shows no level.
void Popup_TowerSelect::SetEquips(UnitType heroType, const Tracked* owner, Chosen chosen) {
    onClicked = chosen ? Chosen(Owned(owner, std::move(chosen))) : Chosen();
    const std::vector<UnitType> types = TowerDeck::GetEquipTowers(heroType);
    const std::vector<std::optional<TowerData::Tower>> deck = TowerDeck::GetEquipTowerDatum(heroType);
    for (size_t i = 0; i < l_slots.size(); ++i) {
        const bool filled = i < types.size();
        l_towerIcons[i]->SetSprite(filled ? TowerDisplay::GetTowerIcon(types[i]) : "");
        const bool owned = i < deck.size() && deck[i].has_value();
        l_towerLvs[i]->SetText(owned ? Format("{0}", deck[i]->lv) : "");
    }
}

void Popup_TowerSelect::OnClick_Idx(const std::string& idx) {
    // Taken out before hiding, so one opening gives at most one choice and the callback may set up
    // the next.
    const Chosen chosen = std::exchange(onClicked, {});
    HideUI();
    if (chosen) {
        chosen(RequireInt(idx));
    }
    // Comes after the callback and does not depend on it: a tap on a slot counts for the guide
    // quest even when no callback was set.
    if (UiGuideQuest::IsGuideQuestNow(MissionType{40})) {
        UiGuideQuest::AchieveSilent(MissionType{40}, ServerManager::GetServerTime(), 1);
    }
}

}  // namespace game
