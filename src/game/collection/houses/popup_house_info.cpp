/*
 * Shows one house in detail with its upgrade, sale, placing and lock actions, and separately lists
 * the house types by required level. Popup_HouseInfo keeps a copy of the house it was given;
 * actions work from that copy or its ID, and UpdateUi fetches the saved record again to redraw
 * after an upgrade or a lock change. Popup_HousingList is built once in OnCreate and shows the
 * types at Normal grade, whatever the player owns.
 */
#include "game/collection/houses/popup_house_info.h"

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/unit_helper.h"
#include "game/collection/detail_popup.h"
#include "game/collection/rerolls/ui_add_ability.h"
#include "game/display/house_display.h"
#include "game/display/reward_display.h"
#include "game/display/stat_display.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/lobby_pages/camp/page_camp.h"
#include "game/player/brand_new.h"
#include "game/player/cost_data.h"
#include "game/player/house_rules.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/reward.h"
#include "game/transactions/api.h"

#include <cmath>

namespace game {

REGISTER_COMPONENT(Popup_HouseInfo);
REGISTER_COMPONENT(Popup_HousingList);

namespace {

// From this grade on a sale asks first.
constexpr HouseGrade kAskBeforeSelling = HouseGrade::Epic;
// The quest targets that are no tower: the hero's kills by melee and by ranged weapons.
constexpr int kMeleeKills = 0;
constexpr int kRangedKills = 1;

// A stat that grows by a fraction per level, without the float's noise in its last digits.
float Tidy(float value) {
    // Rounds to two decimals, with halves going away from zero: 0.125 becomes 12.5, then 13, then
    // 0.13.
    return static_cast<float>(std::round(value * 100.0) / 100.0);
}

// Towers are tested first, then the two weapon kinds; a target that is neither gives an empty
// name.
std::string QuestTargetName(int target) {
    if (UnitHelper::IsTower(UnitType{target})) {
        return TowerDisplay::GetTowerName(UnitType{target});
    }
    if (target == kRangedKills) {
        return Lan::Get("Str_RangeItem");
    }
    if (target == kMeleeKills) {
        return Lan::Get("Str_MeleeItem");
    }
    return {};
}

// A house with a quest gets a text with live progress: the target's name, the kills so far, the
// kills needed and the reward. Any other house gets its fixed description. The kill count is read
// at the time of the call, so the text is only as fresh as the last SetUi.
std::string Explain(HouseType t) {
    const std::optional<int> target = HouseHelper::GetQuest(t);
    if (!target) {
        return HouseDisplay::GetExplain(t);
    }
    const int count = ChartManager::GetDataInt(Chart::Chart_Housing, ToInt(t), "Count");
    const Reward reward = Reward::GetReward(ChartManager::GetData(Chart::Chart_Housing, ToInt(t), "Reward"));
    return UiTexts::ConvertDigitToColor(Lan::Format("House_QuestEx", QuestTargetName(*target),
                                                    HouseData::info().GetKill(*target), count,
                                                    RewardDisplay::GetName(reward), reward.count));
}

}  // namespace

void Popup_HouseInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    icon = node()->Find<Image>("imgGrade/icon");
    grade = node()->Find<Label>("grade");
    imgGrade = node()->Find("imgGrade");
    tName = node()->Find<Label>("tName");
    tBasic = node()->Find<Label>("tBasic");
    tExplain = node()->Find<Label>("tExplain");
    _uiAddAbility = node()->Find<UiAddAbility>("uiAddAbility");
    oLock = node()->Find<OnOff>("oLock");
    buttons.Load(*node());
    // The template passes the step as text: "3" asks for three levels, and anything else counts as
    // one.
    Expose("OnClick_Upgrade", Action([this](const std::string& up) { OnClick_Upgrade(up == "3" ? 3 : 1); }));
    Expose("OnClick_Sell", &Popup_HouseInfo::OnClick_Sell);
    Expose("OnClick_Equip", &Popup_HouseInfo::OnClick_Equip);
    Expose("OnClick_UnEquip", &Popup_HouseInfo::OnClick_UnEquip);
    Expose("OnClick_Lock", &Popup_HouseInfo::OnClick_Lock);
}

// Redraws the whole popup from the given record. The house, hero and ID are stored first because
// the button handlers use them later, so this has to run before any of them can act on the right
// house.
void Popup_HouseInfo::SetUi(const HouseData::House& shown, UnitType hero) {
    house = shown;
    heroType = hero;
    id_ = shown.id;
    const HouseGrade g = house.g;
    const int l = house.l;
    icon->SetSprite(HouseDisplay::GetIcon(house.t));
    grade->SetText(HouseDisplay::GetGradeName(g));
    imgGrade->Get<Widget>()->SetColor(HouseDisplay::GetGradeColor(g));
    const std::string name = HouseDisplay::GetName(house.t, g);
    // A house at level 0 shows its bare name; at level 4 the name is preceded by "[+4]".
    tName->SetText(l != 0 ? fmt::format("[+{}] {}", l, name) : name);
    tExplain->SetText(Explain(house.t));

    const bool placed = LocalSaving::GetInventory().IsHouseEquipped(heroType, id_);
    oLock->Set(LocalSaving::GetBrandNew().IsHouseLock(id_));

    // The two upgrade prices are totals from the present level: at level 4 they cover 4 to 5 and 4
    // to 7. OnClick_Upgrade must use the same ranges, or the shown price and the gold check would
    // differ.
    buttons.Show(l, HouseHelper::GetUpgradeMax(g), HouseHelper::GetUpgradeGold(g, l, l + 1),
                 HouseHelper::GetUpgradeGold(g, l, l + 3), HouseHelper::GetSellGold(g, l), placed);

    tBasic->SetText(UiTexts::ConvertDigitToColor(
        StatDisplay::GetStatExplain(house.b, Tidy(HouseHelper::GetStat(house.b, g, l)))));
    _uiAddAbility->SetUi(house);
    // Viewing a house takes it off the brand-new record. As UpdateUi comes through here too, this
    // also happens on each redraw.
    LocalSaving::GetBrandNew().RemoveHouse(id_, HouseHelper::GetSort(house.t));
}

// The stored copy goes stale once the saved house changes, so the record is looked up by ID. If it
// no longer exists, the popup keeps what it shows.
void Popup_HouseInfo::UpdateUi() {
    if (const HouseData::House* saved = HouseData::info().GetHouse(id_)) {
        SetUi(*saved, heroType);
    }
}

void Popup_HouseInfo::OnClick_Upgrade(int up) {
    // Reads the house member when it is called, not when it is created, so the price follows the
    // level last drawn.
    const auto affordable = [this, up] {
        return CostData::info().GetReward(RewardType::Gold) >=
               HouseHelper::GetUpgradeGold(house.g, house.l, house.l + up);
    };
    detail_popup::Upgrade(
        this, buttons, up, affordable,
        [this, up](const ApiListener& listener) { API::UpgradeHouse(id_, up, listener); },
        [this] {
            // The new level is loaded before the animation and sound play, so they accompany the
            // updated stat.
            UpdateUi();
            tBasic->node()->FindInParents<Animator>()->Play("Up");
            Sound_Manager::Play_Sound("UpgradeSuccess");
        });
}

void Popup_HouseInfo::OnClick_Sell() {
    // Grades from Epic upwards ask for confirmation. The ID is copied into the request, so the
    // sale does not depend on which house the popup holds by then.
    detail_popup::Sell(this, LocalSaving::GetBrandNew().IsHouseLock(id_), house.g >= kAskBeforeSelling,
                       [id = id_](const ApiListener& listener) { API::SellHouse({id}, listener); });
}

void Popup_HouseInfo::OnClick_Equip() {
    for (const std::optional<HouseData::House>& placed : HouseRules::GetEquips(heroType)) {
        // Compares types, not IDs: a second house of a type this hero has already placed is
        // refused, even at another grade or level.
        if (placed && placed->t == house.t) {
            ToastManager::SetText(Lan::Get("Str_Warning_Same"));
            return;
        }
    }
    HideUI();
    // Nothing is placed yet; the camp page receives the house and takes over from here.
    Page_Camp::SetEquipMode(house);
}

void Popup_HouseInfo::OnClick_UnEquip() {
    HideUI();
    LocalSaving::GetInventory().UnEquipHouse(heroType, id_);
}

void Popup_HouseInfo::OnClick_Lock() {
    LocalSaving::GetBrandNew().ChangeHouseLock(id_);
    // The redraw reads the lock state back, which brings the lock icon in line with the change.
    UpdateUi();
}

void Popup_HousingList::Load(const Element& element) {
    UIPopUp::Load(element);
    listElement = {node()->Find("row")};
}

void Popup_HousingList::OnCreate() {
    // Rows in the order in which their level first comes in the chart, types in chart order within a row.
    std::vector<std::pair<int, std::vector<HouseType>>> groups;
    for (const HouseType type : HouseHelper::GetAll()) {
        const int lv = HouseHelper::GetNeedLv(type);
        // A linear search keeps the rows in order of first appearance, which a sorted map would
        // not. Types needing levels 1, 3, 1 give two rows: level 1 with the first and third type,
        // level 3 with the second.
        auto group = std::ranges::find(groups, lv, &std::pair<int, std::vector<HouseType>>::first);
        if (group == groups.end()) {
            groups.emplace_back(lv, std::vector<HouseType>{});
            // Adding to the vector can move its storage, so the iterator is taken anew instead of
            // reusing the old one.
            group = std::prev(groups.end());
        }
        group->second.push_back(type);
    }
    HideCells(listElement);
    for (size_t k = 0; k < groups.size(); ++k) {
        Node* row = ShowCell(listElement, k);
        row->Find<Label>("tLv")->SetText(Lan::Format("Str_Lv", groups[k].first));
        Node* cellsParent = row->Find("cells");
        std::vector<Handle<UiRewardElement>> cells;
        for (const Node* cell : cellsParent->children()) {
            cells.emplace_back(cell->Get<UiRewardElement>());
        }
        // A row can come with cells already in it; hiding them first leaves visible only those
        // filled below.
        HideCells(cells);
        for (size_t j = 0; j < groups[k].second.size(); ++j) {
            ShowCell(cells, j)->SetReward(
                Reward::GetReward(RewardType::House, 1, groups[k].second[j], HouseGrade::Normal));
        }
    }
}

}  // namespace game
