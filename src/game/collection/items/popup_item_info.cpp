/*
 * Shows one item in detail and lets the player act on it, and sets the order and filter of the
 * item list. UiItemInfo draws the item itself; Popup_ItemInfo wraps it with the buttons and the
 * hint on where to get it. An opener shows the popup first, since ShowUI resets the equip action
 * and the view-only state, and then calls SetUi and, as needed, SetCallBack or HideBtn. After a
 * reroll or a level-up the popup reads the player's item again by type and redraws.
 * Popup_ItemFilter keeps its choices in the saved Inventory.
 */
#include "game/collection/items/popup_item_info.h"

#include "engine/core/enum.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/collection/rerolls/ability_rerolls.h"
#include "game/collection/rerolls/ui_add_ability.h"
#include "game/collection/shop/popup_reward_buy.h"
#include "game/display/item_display.h"
#include "game/display/map_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/lobby/game_page/ui_guide_quest.h"
#include "game/lobby/linked_screens.h"
#include "game/player/brand_new.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// How an item that the player does not have yet is got: the account level it needs, and where it is found.
std::string HowToGet(ItemType type) {
    // Holds at most two lines, the account level and the places. Either is left out when it does
    // not apply, so the text can be empty.
    std::vector<std::string> lines;
    const int level = ChartManager::GetDataInt(Chart::Chart_Item, ToInt(type), "AccountLv");
    if (HeroData::info().GetAccountLv() < level) {
        lines.push_back(Lan::Format("UnLock_AccountLv", level));
    }
    std::vector<std::string> places;
    for (const ItemAcquisition source : ItemHelper::GetItemAcquisitions(type)) {
        if (source == ItemAcquisition::All) {
            // Anything that gives items gives these; the two places the player meets first stand for it.
            places.push_back(Lan::Get("Str_FoundInBoxes"));
            places.push_back(Lan::Get("Str_RankTab_Stage"));
        } else if (source == ItemAcquisition::Box) {
            places.push_back(Lan::Get("Str_FoundInBoxes"));
        } else if (source == ItemAcquisition::Map_2) {
            places.push_back(Lan::Get("Str_RankTab_Stage"));
        } else {
            // Any other source is matched to a map type through the first of its map ids, and the
            // first type that fits gives the name. Types without maps are skipped, since front()
            // on an empty vector is undefined.
            for (const MapType map : EnumValues<MapType>()) {
                const std::vector<int> ids = MapHelper::GetMapIds(map);
                if (!ids.empty() && MapHelper::GetItemAcquisition(ids.front()) == source) {
                    places.push_back(MapDisplay::GetName(ids.front()));
                    break;
                }
            }
        }
    }
    if (!places.empty()) {
        lines.push_back(Lan::Format("Str_ItemFoundIn", fmt::format("{}", fmt::join(places, ", "))));
    }
    return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace

REGISTER_COMPONENT(UiItemInfo);
REGISTER_COMPONENT(Popup_ItemInfo);
REGISTER_COMPONENT(Popup_ItemFilter);

void UiItemInfo::Load(const Element& /*element*/) {
    icon = node()->Find<Image>("icon");
    tExplain = node()->Find<Label>("tExplain");
    grade = node()->Find<Image>("grade");
    tName = node()->Find<Label>("tName");
    tLv = node()->Find<Label>("tLv");
    tTag = node()->Find<Label>("tTag");
    tGrade = node()->Find<Label>("tGrade");
    tStat = node()->Find<Label>("tStat");
    _uiAddAbility = node()->Find<UiAddAbility>("abilities");
}

// The map is built once, on the first call. A stat that is missing from it gives no label, and
// SetUi then leaves the stat line blank.
std::optional<std::string> UiItemInfo::StatLabel(StatType stat) {
    static const std::map<StatType, std::string> _dictStatText{
        {StatType::Weapon_Att, "Str_Stat_Att"},
        {StatType::All_AttPerUp, "Str_Stat_AllAtt"},
        {StatType::Tower_AttPerUp, "Str_Stat_TowerAtt"},
        {StatType::Hero_HpPerUp, "Str_Stat_Hp"},
    };
    const auto found = _dictStatText.find(stat);
    return found == _dictStatText.end() ? std::nullopt : std::optional(found->second);
}

// Weapon attack has a calculation of its own. The storage's lamp compares items by this same
// number, so its arrows agree with the text shown here.
int UiItemInfo::StatValue(const ItemData::Item& item) {
    return item.GetStat() == StatType::Weapon_Att ? ItemRules::GetItemAtt(item)
                                                  : ItemRules::GetItemStat(item);
}

void UiItemInfo::SetUi(const ItemData::Item& item) {
    _id = item.id;
    _itemType = item.t;
    icon->SetSprite(ItemDisplay::GetItemIcon(item.t));
    grade->SetSprite(ItemDisplay::GetItemGradeSprite(item.g));
    tName->SetText(ItemDisplay::GetName(item.t));
    // Several grades' colours are too light for text on the cream card, so the grade is a tag of its colour.
    tGrade->SetText(ItemDisplay::GetItemGradeName(item.g));
    tGrade->SetBackground(ItemDisplay::GetGradeColor(item.g));
    tExplain->SetText(ItemDisplay::GetItemExplain(item.t));
    // Main weapons are tagged with their range, all others with their sort.
    const ItemSort sort = ItemHelper::GetItemSort(item.t);
    tTag->SetText(sort == ItemSort::MainWeapon
                      ? ItemDisplay::GetItemRangeName(ItemHelper::GetRangeType(item.t))
                      : ItemDisplay::GetItemSortName(sort));
    tLv->SetText(Lan::Format("Str_Lv", item.GetLv()));
    const std::optional<std::string> label = StatLabel(item.GetStat());
    // The empty text matters when the card is filled again: it clears the stat of the item before.
    tStat->SetText(label ? Lan::Format(*label, StatValue(item)) : "");
    _uiAddAbility->SetUi(item);
}

std::string UiItemInfo::GetIcon() const {
    return ItemDisplay::GetItemIcon(_itemType);
}

void Popup_ItemInfo::Load(const Element& element) {
    ItemInfoScreen::Load(element);
    _uiItemInfo = node()->Find<UiItemInfo>("item");
    tHowToGet = node()->Find<Label>("tHowToGet");
    oLock = node()->Find("oLock");
    lockToggle = oLock->Get<OnOff>();
    oBtn = node()->Find("oBtn");
    oBtnReroll_9 = node()->Find("oBtnReroll_9");
    oBtnReroll_10 = node()->Find("oBtnReroll_10");
    oBtn_LvUp = node()->Find("oBtn_LvUp");
    Expose("OnClick_Equip", &Popup_ItemInfo::OnClick_Equip);
    Expose("OnClick_Lock", &Popup_ItemInfo::OnClick_Lock);
    Expose("OnClick_Reroll_9", &Popup_ItemInfo::OnClick_Reroll_9);
    Expose("OnClick_Reroll_10", &Popup_ItemInfo::OnClick_Reroll_10);
    Expose("OnClick_LvUp", &Popup_ItemInfo::OnClick_LvUp);
}

// Runs before the opener's SetUi, SetCallBack and HideBtn; called after them, it would drop the
// action and bring the Equip button back.
void Popup_ItemInfo::ShowUI() {
    ItemInfoScreen::ShowUI();
    // An action that an earlier opener gave and that never ran belongs to that opener's item.
    onClickEquip = {};
    viewOnly_ = false;
    oBtn->SetActive(true);
}

void Popup_ItemInfo::SetUi(const ItemData::Item& item) {
    item_ = item;
    _uiItemInfo->SetUi(item);
    // Asks whether the player has any item of this type, not whether this very one is theirs.
    const bool missing = ItemData::info().GetItem(item.t) == nullptr;
    tHowToGet->node()->SetActive(missing);
    if (missing) {
        tHowToGet->SetText(HowToGet(item.t));
    }
    const CostData& cost = CostData::info();
    // Every action below addresses the player's own item of this type, so none is offered for another one.
    const bool owned = !viewOnly_ && item.id > 0;
    oLock->SetActive(owned);
    if (owned) {
        lockToggle->Set(LocalSaving::GetBrandNew().IsLock(item.id));
    }
    // Each cube button needs at least one cube of its own kind.
    oBtnReroll_9->SetActive(owned && cost.GetReward(RewardType::Cube_Select) > 0);
    oBtnReroll_10->SetActive(owned && cost.GetReward(RewardType::Cube_Random) > 0);
    // Needs a ticket and room below the level that the account allows: with a limit of 30, an item
    // at 27 can rise and one at 30 cannot.
    oBtn_LvUp->SetActive(owned && cost.GetReward(RewardType::ItemLvUp) > 0 &&
                         ItemRules::GetItemLvByAccountLv() > item.GetLv());
}

// The flag outlasts this call: a later SetUi takes the item as not owned and keeps lock, rerolls
// and level-up hidden. SetUi never touches oBtn, so that stays hidden too, until the next ShowUI.
void Popup_ItemInfo::HideBtn() {
    viewOnly_ = true;
    onClickEquip = {};
    oBtn->SetActive(false);
    oLock->SetActive(false);
    oBtnReroll_9->SetActive(false);
    oBtnReroll_10->SetActive(false);
    oBtn_LvUp->SetActive(false);
}

void Popup_ItemInfo::SetCallBack(const Tracked* owner, EquipAction action) {
    // An empty action is stored as empty instead of being wrapped, so that OnClick_Equip can test
    // for it.
    onClickEquip = action ? EquipAction(Owned(owner, std::move(action))) : EquipAction();
}

void Popup_ItemInfo::OnClick_Equip() {
    // Taken out before anything else runs, so the action happens once, and one set meanwhile by a
    // new opener is not lost.
    const EquipAction action = std::exchange(onClickEquip, {});
    HideUI();
    if (action) {
        action();
    }
    // Counts the tap itself, whether or not there was an action to run.
    if (UiGuideQuest::IsGuideQuestNow(MissionType{32})) {
        UiGuideQuest::AchieveSilent(MissionType{32}, ServerManager::GetServerTime(), 1);
    }
}

void Popup_ItemInfo::OnClick_Lock() {
    // Locks are kept by item id, so an item without a positive id has nothing to lock.
    if (viewOnly_ || item_.id <= 0) {
        return;
    }
    BrandNew& badges = LocalSaving::GetBrandNew();
    badges.ChangeLock(item_.id);
    // Read back from the saved state, so the toggle shows what was really stored.
    lockToggle->Set(badges.IsLock(item_.id));
    if (UiGuideQuest::IsGuideQuestNow(MissionType{31})) {
        UiGuideQuest::AchieveSilent(MissionType{31}, ServerManager::GetServerTime(), 1);
    }
}

// Looks up by type, and SetUi then replaces the copy in item_, so later steps start from the new
// level and abilities. If the player has no such item, the popup stays as it is.
void Popup_ItemInfo::Redraw() {
    if (const ItemData::Item* owned = ItemData::info().GetItem(item_.t)) {
        SetUi(*owned);
    }
}

void Popup_ItemInfo::OnClick_Reroll_9() {
    auto* select = PopUpManager::Show<Popup_AbilitySelect>();
    select->SetItem(item_.t);
    select->AddCallBack(this, [this] { Redraw(); });
}

void Popup_ItemInfo::OnClick_Reroll_10() {
    auto* change = PopUpManager::Show<Popup_AbilityChange>();
    // Copied for the draw, which then stays with this item whatever the popup shows later.
    const ItemType type = item_.t;
    change->SetItem(type, [type] { AbilityRerolls::DrawRandomItem(type); });
    change->AddCallBack(this, [this] { Redraw(); });
}

void Popup_ItemInfo::OnClick_LvUp() {
    // Read afresh, because item_ is only the copy from the last SetUi and its level may be out of
    // date.
    const ItemData::Item* owned = ItemData::info().GetItem(item_.t);
    if (viewOnly_ || !owned) {
        return;
    }
    const int tickets = static_cast<int>(CostData::info().GetReward(RewardType::ItemLvUp));
    // The smaller of the levels still allowed and the tickets held. With a limit of 30, level 27
    // and 5 tickets it is 3; with 2 tickets it is 2; at level 30 it is 0 and nothing opens.
    const int levels = std::min(ItemRules::GetItemLvByAccountLv() - owned->GetLv(), tickets);
    if (levels <= 0) {
        return;
    }
    const ItemType type = item_.t;
    PopUpManager::Show<Popup_RewardBuy>()
        ->SetUi(Lan::Get("Reward_ItemAbilityInheritance"),
                Lan::Format("Str_ItemLvUp_Explain", ItemDisplay::GetName(type)),
                ItemDisplay::GetItemIcon(type))
        ->SetUi(levels, 1, 1, RewardType::ItemLvUp, Owned(this, [this, type](int amount) {
                    PopUpManager::Network(true);
                    API::LevelUpItem(type, amount, {this, [this](const ApiCallBack& result) {
                                                        // Switched off before the result is checked, so that
                                                        // a failed request does not leave it on.
                                                        PopUpManager::Network(false);
                                                        if (!result.success) {
                                                            ShopPopups::NetworkError();
                                                            return;
                                                        }
                                                        Redraw();
                                                    }});
                }));
}

void Popup_ItemFilter::Load(const Element& element) {
    UIPopUp::Load(element);
    tSort = node()->Find<Label>("tSort");
    tShow = node()->Find<Label>("tShow");
    Expose("OnClick_Sort", &Popup_ItemFilter::OnClick_Sort);
    Expose("OnClick_Show", &Popup_ItemFilter::OnClick_Show);
}

void Popup_ItemFilter::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

void Popup_ItemFilter::UpdateUi() {
    const Inventory& inventory = LocalSaving::GetInventory();
    // Indexed by the enum's value, so the order here has to follow the enum. A value beyond the
    // end makes at() throw, so a new enum value needs its label here as well.
    static constexpr std::array<const char*, 4> kSorts{"Sort_Standard", "Sort_ByGradeHigh", "Sort_ByGradeLow",
                                                       "Sort_ByLevel"};
    static constexpr std::array<const char*, 3> kShows{"Sort_Standard", "Sort_AllItem", "Sort_OnlyPossess"};
    tSort->SetText(Lan::Get(kSorts.at(ToInt(inventory.sort))));
    tShow->SetText(Lan::Get(kShows.at(ToInt(inventory.show))));
}

namespace {

// One step forward for "1", else one back, round the values of the enum.
template <class Enum>
Enum Step(Enum value, const std::string& go) {
    // Going back adds count - 1 instead of subtracting 1, which keeps the sum from turning
    // negative before the remainder is taken. With a count of 4, back from 0 gives (0 + 3) % 4 =
    // 3, and forward from 3 gives (3 + 1) % 4 = 0.
    const int count = ToInt(Enum::Max);
    const int step = go == "1" ? 1 : count - 1;
    return static_cast<Enum>((ToInt(value) + step) % count);
}

}  // namespace

// Stores the step first; UpdateUi then reads the label's value back from the same Inventory.
void Popup_ItemFilter::OnClick_Sort(const std::string& go) {
    Inventory& inventory = LocalSaving::GetInventory();
    inventory.SetSort(Step(inventory.sort, go));
    UpdateUi();
}

void Popup_ItemFilter::OnClick_Show(const std::string& go) {
    Inventory& inventory = LocalSaving::GetInventory();
    inventory.SetSort(Step(inventory.show, go));
    UpdateUi();
}

}  // namespace game
