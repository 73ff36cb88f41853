/*
 * Draws the season growth screen from the stored growth record and sends its three changes,
 * learning, levelling up and resetting, to the server API. UpdateUi reads the record and the held
 * currency afresh, so a successful reply calls it again instead of patching labels one by one. A
 * tap on a cell opens the info popup for that chart row. The network cover raised before a request
 * is lowered first in its reply, before success is checked, so a failed request does not leave it
 * up.
 */
#include "game/collection/growth/season_popups.h"

#include "engine/platform/preferences.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/ability_helper.h"
#include "game/display/stat_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/lobby/linked_screens.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// A row without a record has not been learned and reads as level 0, which LevelText turns into the
// lock text.
int LearnedLevel(int row) {
    const HeroData::SeasonGrowth::Ability* learned = HeroData::info().sg.GetAb(row);
    return learned ? learned->l : 0;
}

std::string LevelText(int lv) {
    return lv <= 0 ? Lan::Get("Str_Lock") : Lan::Format("Str_Lv", lv);
}

std::string SpriteOf(int row) {
    return ChartManager::GetData(Chart::Chart_SeasonGrowth, row, "Image");
}

}  // namespace

REGISTER_COMPONENT(UiSeasonAbilityElement);
REGISTER_COMPONENT(Popup_SeasonAbility);
REGISTER_COMPONENT(Popup_SeasonAbilityInfo);

void UiSeasonAbilityElement::Load(const Element& element) {
    icon = node()->Find<Image>("icon");
    tLv = node()->Find<Label>("tLv");
    oEf = node()->Find("oEf");
    Expose("OnClick_Element", &UiSeasonAbilityElement::OnClick_Element);
}

// The owner is kept beside the callback because the callback may capture it as a raw pointer;
// OnClick_Element tests both before it calls.
void UiSeasonAbilityElement::SetUi(int row, int lv, const Tracked* owner, std::function<void()> onClick) {
    id = row;
    clickOwner_ = owner;
    onClicked = std::move(onClick);
    // The chart's Max is compared for equality before LevelText is asked. With a Max of 5, level 5
    // reads "Max", level 4 is a plain level and level 0 is the lock text.
    tLv->SetText(lv == ChartManager::GetDataInt(Chart::Chart_SeasonGrowth, row, "Max") ? "Max"
                                                                                       : LevelText(lv));
    icon->SetSprite(SpriteOf(row));
}

void UiSeasonAbilityElement::OnClick_Element() {
    if (onClicked && clickOwner_) {
        onClicked();
    }
}

void UiSeasonAbilityElement::ShowEf() {
    // Shown again, it plays again; its own clip ends it.
    oEf->SetActive(false);
    oEf->SetActive(true);
}

void Popup_SeasonAbility::Load(const Element& element) {
    UIPopUp::Load(element);
    tLv = node()->Find<Label>("tLv");
    tExp = node()->Find<Label>("tExp");
    bar = node()->Find<Image>("bar");
    tSeasonPoint = node()->Find<Label>("tSeasonPoint");
    oLvUp = node()->Find("oLvUp");
    oBtnReset = node()->Find("oBtnReset");
    tNeedPoint = node()->Find<Label>("tNeedPoint");
    tNeedGold = node()->Find<Label>("tNeedGold");
    // Seeds the list with the cell found in the layout. UpdateUi takes the cell for each chart row
    // from this same list through ShowCell.
    listElements.emplace_back(node()->Find<UiSeasonAbilityElement>("abilities/uiElement"));
    // The button hands over a string. Anything but the exact text "all", an empty string included,
    // gives a learn with all set to false.
    Expose("OnClick_Learn", Action([this](const std::string& all) { OnClick_Learn(all == "all"); }));
    Expose("OnClick_LvUp", &Popup_SeasonAbility::OnClick_LvUp);
    Expose("OnClick_Reset", &Popup_SeasonAbility::OnClick_Reset);
    Expose("OnClick_Info", &Popup_SeasonAbility::OnClick_Info);
    Expose("OnClick_ItemList", &Popup_SeasonAbility::OnClick_ItemList);
}

void Popup_SeasonAbility::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

void Popup_SeasonAbility::UpdateUi() {
    const HeroData::SeasonGrowth& growth = HeroData::info().sg;
    size_t k = 0;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_SeasonGrowth)) {
        // Copied out so that the click closure holds the number itself and does not depend on the
        // loop's row.
        const int id = row.id();
        ShowCell(listElements, k++)->SetUi(id, LearnedLevel(id), this, [this, id] { OnClick_UiElement(id); });
    }
    // The stored level counts from 0 and is shown from 1, so growth.l of 0 reads as 1. The nugget
    // need below is looked up with the stored value.
    tLv->SetText(Format("{0}", growth.l + 1));
    tSeasonPoint->SetText(Lan::Format("Str_SeasonGrowthPoint", growth.GetLeftPoint()));
    const std::int64_t held = CostData::info().GetReward(RewardType::GoldNugget);
    const int need = AbilityHelper::GetSeasonNeedNugget(growth.l);
    tExp->SetText(Format("{0}/{1}", held, need));
    // Held nuggets can exceed the need, so the fill stops at 1: 30 of 40 fills 0.75, and 50 of 40
    // fills 1. Without the casts the integer division would give 0 for a partly filled bar.
    bar->SetFill(std::min(1.0f, static_cast<float>(held) / static_cast<float>(need)));
    oLvUp->SetActive(held >= need);
    // The price goes by GetLvSum, not by growth.l. OnClick_Learn makes the same lookup for its
    // check, so a change here must be made there too.
    tNeedGold->SetText(Format("-{0}", AbilityHelper::GetSeasonNeedGold(growth.GetLvSum())));
    tNeedPoint->SetText("-1");
    // Measured against the server's time, as is the reset request itself, so the device clock
    // plays no part.
    oBtnReset->SetActive(growth.IsResetAble(ServerManager::GetServerTime()));
}

void Popup_SeasonAbility::OnClick_Learn(bool all) {
    const HeroData::SeasonGrowth& growth = HeroData::info().sg;
    const int cost = AbilityHelper::GetSeasonNeedGold(growth.GetLvSum());
    // A missing point and missing gold end in the same notice. The check covers one price, whether
    // or not all is set.
    if (growth.GetLeftPoint() <= 0 || !CostData::info().IsCost(RewardType::Gold, cost)) {
        ShopPopups::NoCost();
        return;
    }
    if (Preferences::HasKey(kTipSeen)) {
        RequestLearn(all);
        return;
    }
    // Written before the tip opens, so the tip appears once and later presses go straight to the
    // request.
    Preferences::SetInt(kTipSeen, 1);
    Popup_Common* tip = Popup_Common::Show(Lan::Get("Str_EventTip"))->SetBtn(true, false);
    // However it is closed, the learn follows.
    tip->AddCallBack(this, [this, all] { RequestLearn(all); });
}

void Popup_SeasonAbility::RequestLearn(bool all) {
    PopUpManager::Network(true);
    API::LearnRandSeasonGrowth(all, {this, [this](const ApiCallBack& result) {
                                         PopUpManager::Network(false);
                                         if (!result.success) {
                                             return;
                                         }
                                         // The redraw comes before the effects: it puts the new
                                         // levels on the cells and gives each shown cell the row
                                         // id that the search below compares.
                                         UpdateUi();
                                         for (const int row : result.list) {
                                             // Cells are matched by row id, not by position, since
                                             // a chart id need not equal its index in the list. A
                                             // row without a cell is passed over.
                                             const auto cell = std::ranges::find_if(
                                                 listElements, [row](const UiSeasonAbilityElement* element) {
                                                     return element->Id() == row;
                                                 });
                                             if (cell != listElements.end()) {
                                                 (*cell)->ShowEf();
                                             }
                                         }
                                     }});
}

void Popup_SeasonAbility::OnClick_LvUp() {
    PopUpManager::Network(true);
    API::LvUpSeasonGrowth({this, [this](const ApiCallBack& result) {
                               PopUpManager::Network(false);
                               if (!result.success) {
                                   return;
                               }
                               UpdateUi();
                               // An etc of 0 or 1 redraws without a toast; from 2 on the number is
                               // put into the message.
                               if (result.etc >= 2) {
                                   ToastManager::SetText(Lan::Format("Str_LvUp", result.etc));
                               }
                           }});
}

void Popup_SeasonAbility::OnClick_Reset() {
    Popup_Common::Show(Lan::Get("Warning_Reset"))->SetCallBack(this, [this] {
        PopUpManager::Network(true);
        // This runs from the dialog's callback, so the time sent is that of the answer and not of
        // the moment the question opened.
        API::ResetSeasonGrowth(ServerManager::GetServerTime(),
                               {this, [this](const ApiCallBack& result) {
                                    PopUpManager::Network(false);
                                    if (!result.success) {
                                        return;
                                    }
                                    ShopPopups::ShowRewardPopup(result.listRewards);
                                    UpdateUi();
                                }});
    });
}

void Popup_SeasonAbility::OnClick_Info() {
    Popup_Info::ShowNumbered("Str_SeasonGrowth", "Str_SeasonGrowth_Ex{0}", 3);
}

void Popup_SeasonAbility::OnClick_ItemList() {
    // OpenPopup can come back with nothing, and then there is no list to fill.
    if (auto* drops = OpenPopup<DropListScreen>(PopUpState::Popup_ItemList)) {
        drops->SetUi(ItemAcquisition::SeasonGrowth);
    }
}

void Popup_SeasonAbility::OnClick_UiElement(int row) {
    // The level is looked up at the tap rather than captured when the cell was drawn, so the info
    // popup matches the current record.
    PopUpManager::Show<Popup_SeasonAbilityInfo>()->SetUi(row, LearnedLevel(row));
}

void Popup_SeasonAbilityInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    icon = node()->Find<Image>("content/icon");
    tLv = node()->Find<Label>("tLv");
    tExplain = node()->Find<Label>("tExplain");
}

void Popup_SeasonAbilityInfo::SetUi(int row, int lv) {
    tLv->SetText(LevelText(lv));
    icon->SetSprite(SpriteOf(row));
    // The chart values are per level and grow linearly: a Value_1 of 2.5 gives 2.5 at level 1 and
    // 7.5 at level 3. Level 0 counts as 1 here, since a factor of 0 would explain the ability as
    // giving nothing, while the label above still uses lv and shows the lock text.
    const auto m = static_cast<float>(lv == 0 ? 1 : lv);
    const std::vector<float> values{
        m * ChartManager::GetDataFloat(Chart::Chart_SeasonGrowth, row, "Value_1"),
        m * ChartManager::GetDataFloat(Chart::Chart_SeasonGrowth, row, "Value_2")};
    const auto stat = static_cast<StatType>(ChartManager::GetDataInt(Chart::Chart_SeasonGrowth, row, "Stat"));
    tExplain->SetText(UiTexts::ConvertDigitToColor(StatDisplay::GetStatExplain(stat, values)));
}

}  // namespace game
