/*
 * Draws one relic as a list cell and as a details popup, plus two popups that explain the set
 * bonuses. A tap on a cell hands its copy of the relic to Popup_RelicsInfo, which keeps that copy
 * and the id; its buttons act by id, and UpdateUi copies the relic from the record again before it
 * redraws. SetUi has to run before the buttons, since they work on what it stored. Upgrades and
 * sales go through the detail_popup helpers to the API, wearing and locking go straight to
 * LocalSaving, and rerolls open the cube popups with UpdateUi as their callback.
 */
#include "game/collection/relics/relics_screens.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/relics_helper.h"
#include "game/collection/detail_popup.h"
#include "game/collection/rerolls/ability_rerolls.h"
#include "game/display/relics_display.h"
#include "game/display/stat_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/player/brand_new.h"
#include "game/player/cost_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// From this grade on, a sale asks first.
constexpr RelicsGrade kSellAsksFrom = RelicsGrade::Epic;

// Serves relic sets and runes alike. The count goes in twice, as the number in the text and as the
// key to the bonus: with worn = 2 the line says 2 and shows value.For(2).
template <class Kind>
std::string SetLine(Kind kind, int worn, bool coloured) {
    const RelicsHelper::SetValue value = RelicsHelper::GetSetValue(kind);
    const std::string line =
        Lan::Format("Str_RelicsInfo", worn, StatDisplay::GetStatExplain(value.stat, value.For(worn)));
    return coloured ? UiTexts::ConvertDigitToColor(line) : line;
}

template <class Kind>
std::string BothSetLines(Kind kind) {
    return SetLine(kind, 2, true) + "\n" + SetLine(kind, RelicsData::Relics::PIECES, true);
}

}  // namespace

REGISTER_COMPONENT(UiRelicsElement);
REGISTER_COMPONENT(UiRelicsAbilityInfo);
REGISTER_COMPONENT(Popup_RelicsInfo);
REGISTER_COMPONENT(Popup_RuneExplan);
REGISTER_COMPONENT(Popup_Simple);

void UiRelicsElement::Load(const Element& element) {
    uiRewardElement = node()->FindInChildren<UiRewardElement>();
    oNew = node()->Find("oNew");
    oLock = node()->Find("oLock");
    oEquip = node()->Find("oEquip");
}

// Keeps a copy for the tap, so the details first show the relic as it was at this call. The marks
// are left alone; the other overload sets them.
void UiRelicsElement::SetUi(const RelicsData::Relics& shown) {
    relics = shown;
    uiRewardElement->SetReward(Reward::GetReward(RewardType::Relics, relics));
    // The cell's own tap opens the details, not the reward's explanation.
    uiRewardElement->SetCallBack(this, [this](UiRewardElement*) { OnClick_Element(); });
}

void UiRelicsElement::SetUi(bool isNew, bool isLock, bool isEquip) {
    oNew->SetActive(isNew);
    oLock->SetActive(isLock);
    oEquip->SetActive(isEquip);
}

// The mark node's own active flag is the state, with no field beside it, so this turns false as
// soon as the cell has been tapped.
bool UiRelicsElement::IsNew() const {
    return oNew->IsActiveSelf();
}

bool UiRelicsElement::IsLock() const {
    return oLock->IsActiveSelf();
}

void UiRelicsElement::OnClick_Element() {
    // This clears the mark on the cell alone; the popup's SetUi takes the relic out of the
    // BrandNew record.
    oNew->SetActive(false);
    PopUpManager::Show<Popup_RelicsInfo>()->SetUi(relics);
}

void UiRelicsAbilityInfo::Load(const Element& element) {
    tExplain = node()->Find<Label>("tExplain");
    tLv = node()->Find<Label>("tLv");
}

void UiRelicsAbilityInfo::SetUi(const RelicsData::Relics& relics, int idx) {
    const auto infos = RelicsDisplay::GetRelicsAbilityInfos(relics);
    // Builds the texts of the whole relic and picks one. at() throws std::out_of_range for an
    // index past the end, and also for a negative one, which the cast turns into a huge number.
    const auto& [level, explain] = infos.at(static_cast<size_t>(idx));
    tLv->SetText(level);
    tExplain->SetText(explain);
}

void Popup_RelicsInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    icon = node()->Find<Image>("art/icon");
    grade = node()->Find<Image>("art/grade");
    tName = node()->Find<Label>("tName");
    tRare = node()->Find<Label>("tRare");
    imgRelics = node()->Find<Image>("imgRelics");
    tExplainSet = node()->Find<Label>("tExplainSet");
    tExplainSet_2 = node()->Find<Label>("tExplainSet_2");
    tExplainSet_4 = node()->Find<Label>("tExplainSet_4");
    imgLock = node()->Find<Image>("art/imgLock");
    oLock = node()->Find<OnOff>("lock");
    // A row's position in this list is the index of the ability it shows, so the order of the
    // children in the layout matters.
    for (UiRelicsAbilityInfo* row : node()->AllInChildren<UiRelicsAbilityInfo>()) {
        uiRelicsAbilityInfos.emplace_back(row);
    }
    buttons.Load(*node());
    oBtnReroll_9 = node()->Find("oBtnReroll_9");
    oBtnReroll_10 = node()->Find("oBtnReroll_10");
    // The layout passes the number of levels as text, so it is parsed before the call.
    Expose("OnClick_Upgrade", Action([this](const std::string& up) { OnClick_Upgrade(RequireInt(up)); }));
    Expose("OnClick_Sell", &Popup_RelicsInfo::OnClick_Sell);
    Expose("OnClick_Equip", &Popup_RelicsInfo::OnClick_Equip);
    Expose("OnClick_UnEquip", &Popup_RelicsInfo::OnClick_UnEquip);
    Expose("OnClick_Lock", &Popup_RelicsInfo::OnClick_Lock);
    Expose("OnClick_Reroll_9", &Popup_RelicsInfo::OnClick_Reroll_9);
    Expose("OnClick_Reroll_10", &Popup_RelicsInfo::OnClick_Reroll_10);
}

void Popup_RelicsInfo::SetUi(const RelicsData::Relics& shown) {
    relics = shown;
    relicsID = shown.id;
    const RelicsGrade g = relics.g;
    const int l = relics.l;

    tName->SetText(RelicsDisplay::GetName(relics));
    tRare->SetText(RelicsDisplay::GetGradeName(g));
    tRare->SetColor(RelicsDisplay::GetGradeColor(g));
    // The names mislead here: icon shows the rune in the relic's grade, while grade shows the
    // sprite for the relic's type and piece.
    icon->SetSprite(RelicsDisplay::GetRuneSprite(relics.r, g));
    grade->SetSprite(RelicsDisplay::GetRelicsSprite(relics.t, relics.p));
    imgRelics->SetSprite(RelicsDisplay::GetRelicsSetSprite(relics.t, false));
    tExplainSet->SetText(Lan::Format("Str_RelicsSetEf", RelicsDisplay::GetNameOrigin(relics.t)));
    tExplainSet_2->SetText(SetLine(relics.t, 2, false));
    tExplainSet_4->SetText(SetLine(relics.t, RelicsData::Relics::PIECES, false));

    Inventory& inventory = LocalSaving::GetInventory();
    const bool worn = inventory.IsRelicsEquipped(relicsID);

    const bool locked = LocalSaving::GetBrandNew().IsRelicsLock(relicsID);
    imgLock->SetEnabled(locked);
    oLock->Set(locked);

    // Both prices start from the present level: at level 4 they cover 4 to 5 and 4 to 7.
    buttons.Show(l, RelicsHelper::GetUpgradeMax(g), RelicsHelper::GetUpgradeGold(g, l, l + 1),
                 RelicsHelper::GetUpgradeGold(g, l, l + 3), RelicsHelper::GetSellGold(g, l), worn);

    DrawAbilities();
    // Opening the details counts as having seen the relic. This runs on every redraw too.
    LocalSaving::GetBrandNew().RemoveRelics(relicsID);

    const CostData& cost = CostData::info();
    // Checked at each redraw, so a button follows the cubes left after a reroll.
    oBtnReroll_9->SetActive(cost.IsCost(RewardType::Relics_Cube_Select, 1));
    oBtnReroll_10->SetActive(cost.IsCost(RewardType::Relics_Cube_Random, 1));
}

void Popup_RelicsInfo::DrawAbilities() {
    // Stops at the shorter of the two lists, so neither the rows nor the abilities are read past
    // their end.
    for (size_t idx = 0; idx < uiRelicsAbilityInfos.size() && idx < relics.l_ab.size(); ++idx) {
        uiRelicsAbilityInfos[idx]->SetUi(relics, static_cast<int>(idx));
    }
}

RelicsData::Relics Popup_RelicsInfo::ReRead() const {
    const RelicsData::Relics* now = RelicsData::info().GetRelics(relicsID);
    // Returns a copy, so the popup holds no pointer into the record between calls.
    return now ? *now : relics;
}

void Popup_RelicsInfo::UpdateUi() {
    SetUi(ReRead());
}

void Popup_RelicsInfo::OnClick_Upgrade(int up) {
    // The price is worked out when the check is called, not here, and so follows the relic shown
    // at that time. For level 10 and up = 3 it is the price from 10 to 13.
    const auto affordable = [this, up] {
        return CostData::info().IsCost(RewardType::Gold,
                                       RelicsHelper::GetUpgradeGold(relics.g, relics.l, relics.l + up));
    };
    detail_popup::Upgrade(
        this, buttons, up, affordable,
        [this, up](const ApiListener& listener) { API::UpgradeRelics(relicsID, up, listener); },
        [this] {
            // Redraws from the record, which also moves the stored level on, so the next price
            // starts from the new one.
            UpdateUi();
            Sound_Manager::Play_Sound("UpgradeSuccess");
        });
}

void Popup_RelicsInfo::OnClick_Sell() {
    // The grade test relies on RelicsGrade being declared in rising order. The request captures
    // the id by value and not the popup, so it doesn't depend on the popup still being there.
    detail_popup::Sell(this, LocalSaving::GetBrandNew().IsRelicsLock(relicsID), relics.g >= kSellAsksFrom,
                       [id = relicsID](const ApiListener& listener) { API::SellRelics({id}, listener); });
}

void Popup_RelicsInfo::OnClick_Equip() {
    LocalSaving::GetInventory().EquipRelics(relicsID, relics.p);
    HideUI();
}

void Popup_RelicsInfo::OnClick_UnEquip() {
    LocalSaving::GetInventory().UnEquipRelics(relicsID);
    HideUI();
}

void Popup_RelicsInfo::OnClick_Lock() {
    // The new lock state is read back by UpdateUi rather than flipped on the icon here, so the
    // picture can't drift from the record.
    LocalSaving::GetBrandNew().ChangeRelicsLock(relicsID);
    UpdateUi();
}

// The cube screens are shared with items and pets.
void Popup_RelicsInfo::OnClick_Reroll_9() {
    auto* select = PopUpManager::Show<Popup_AbilitySelect>(PopUpState::Popup_RelicsAbilitySelect);
    // Must come after the popup is shown, because its ShowUI clears the target.
    select->SetRelics(ReRead());
    select->AddCallBack(this, [this] { UpdateUi(); });
}

void Popup_RelicsInfo::OnClick_Reroll_10() {
    auto* change = PopUpManager::Show<Popup_AbilityChange>(PopUpState::Popup_RelicsAbilityChange);
    // A copy of the id lets the draw callback work without reaching back into this popup.
    const std::int64_t id = relicsID;
    change->SetRelics(ReRead(), [id] { AbilityRerolls::DrawRandomRelics(id); });
    change->AddCallBack(this, [this] { UpdateUi(); });
}

void Popup_RuneExplan::Load(const Element& element) {
    UIPopUp::Load(element);
    uiSimple2 = node()->FindInChildren<UiSimple2>();
}

void Popup_RuneExplan::Init() {
    std::vector<Handle<UiSimple2>> rows{uiSimple2};
    // One counter runs through both loops, so the runes continue where the sets end: after five
    // sets in rows 0 to 4, the first rune takes row 5.
    size_t next = 0;
    for (const RelicsType type : RelicsHelper::GetAllRelics()) {
        UiSimple2* row = ShowCell(rows, next++);
        row->SetUi(Lan::Get(ChartManager::GetData(Chart::Chart_Relics, type, "Name")), BothSetLines(type),
                   RelicsDisplay::GetRelicsSetSprite(type, true));
    }
    for (const RuneType rune : RelicsHelper::GetAllRune()) {
        UiSimple2* row = ShowCell(rows, next++);
        // A rune's sprite depends on a grade as well; this list has no owned relic to take it
        // from, so it uses Elite throughout.
        row->SetUi(Lan::Get(ChartManager::GetData(Chart::Chart_Rune, rune, "Name")), BothSetLines(rune),
                   RelicsDisplay::GetRuneSprite(rune, RelicsGrade::Elite));
    }
}

void Popup_Simple::Load(const Element& element) {
    UIPopUp::Load(element);
    icon = node()->Find<Image>("content/icon");
    text = node()->Find<Label>("content/text");
}

// The text is shown as given; the caller looks up the language and fills in the numbers.
void Popup_Simple::SetUi(std::string_view sprite, const std::string& explain) {
    icon->SetSprite(sprite);
    text->SetText(explain);
}

}  // namespace game
