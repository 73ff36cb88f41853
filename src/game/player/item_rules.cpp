/*
 * Turns the player's items into stat values and lists. An item's grade, level and roll are
 * combined with a row of Chart_Grade to give a main stat, and the attack value builds on that same
 * calculation. The loadout methods take the types from Inventory and look the items up in
 * ItemData, handing out copies.
 */
#include "game/player/item_rules.h"

#include "game/catalogue/item_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {
namespace {

const ChartRow& RowOf(ItemType type) {
    return ChartManager::GetRow(Chart::Chart_Item, type);
}

// The columns of Chart_Grade for a main stat begin with this.
std::optional<std::string> GradeColumn(StatType stat) {
    switch (stat) {
    case StatType::Tower_AttPerUp:
        return "Tower";
    case StatType::All_AttPerUp:
        return "AllAtt";
    case StatType::Weapon_Att:
        return "Att";
    case StatType::Hero_HpPerUp:
        return "Hp";
    default:
        return std::nullopt;
    }
}

// What stands in for items that a co-op player does not own.
std::vector<ItemType> LoanedItems(ItemSort sort) {
    if (sort == ItemSort::MainWeapon) {
        return {ItemType::Axe, ItemType::Wand, ItemType::Spear, ItemType::Boomerang};
    }
    return {ItemType{7202}, ItemType{7203}, ItemType{7205}, ItemType{7206}};
}

}  // namespace

int ItemRules::GetItemAtt(const Item& item) {
    // The bonus is a percentage: an Atk of 200 with a bonus of 15 gives 230. It counts whatever
    // the item's own main stat is.
    const float bonus = GetStatValue(item, StatType::Weapon_Att);
    return RoundToInt(static_cast<float>(RowOf(item.t).Int("Atk")) * (1 + bonus / 100));
}

float ItemRules::GetStatValue(const Item& item, StatType stat) {
    const std::optional<std::string> column = GradeColumn(stat);
    if (!column) {
        return 0;
    }
    const ChartRow& grade = ChartManager::GetRow(Chart::Chart_Grade, item.g);
    // Level 1 has just the basic value. With a basic of 10, a step of 2 and level 5 this is 10 + 2
    // * 4 = 18. Levels above 320 add nothing, because GetLv caps them.
    const int base = grade.Int(*column + "_Basic") + grade.Int(*column + "_LvUp") * (item.GetLv() - 1);
    // A roll of 50, also used for unrolled items, leaves the base as it is; 100 adds a tenth.
    const float quality = Lerp(0.9f, 1.1f, Clamp01(static_cast<float>(item.GetRand()) / 100));
    return quality * static_cast<float>(base);
}

int ItemRules::GetItemStat(const Item& item) {
    return RoundToInt(GetStatValue(item, item.GetStat()));
}

std::pair<StatType, float> ItemRules::GetItemAbility(const Item& item, int idx) {
    if (idx < 0 || idx >= std::ssize(item.l_ab)) {
        return {StatType::None, 0.0f};
    }
    const StatType stat = item.l_ab[idx].t;
    const ChartRow& grade = ChartManager::GetRow(Chart::Chart_Grade, item.g);
    const std::vector<int> stats = grade.IntList("AbilityStat");
    // AbilityStat and AbilityValue are parallel lists: a stat found at position 1 takes the value
    // at position 1. If the value list is too short, at() throws.
    const auto found = std::ranges::find(stats, ToInt(stat));
    if (found == stats.end()) {
        grade.Reject("AbilityStat", Format("stat {0} is not listed", stat));
    }
    return {stat, grade.FloatList("AbilityValue").at(found - stats.begin())};
}

int ItemRules::GetItemLvByAccountLv() {
    const HeroData& heroes = HeroData::info();
    return heroes.GetAccountLv() + heroes.GetSkinAbility(SkinStat::ItemLvUp);
}

std::vector<ItemRules::Item> ItemRules::PickRandItem(int count, ItemSort sort) {
    constexpr int kLoanedLevel = 3;
    // A copy, so the filtering below leaves the player's record alone.
    std::vector<Item> owned = ItemData::info().l_i;
    std::erase_if(owned, [sort](const Item& item) { return ItemHelper::GetItemSort(item.t) != sort; });
    std::vector<Item> picked;
    for (const int index : MainUiHelper::PickRand(static_cast<int>(owned.size()), count)) {
        picked.push_back(owned[index]);
    }
    for (const ItemType type : LoanedItems(sort)) {
        if (std::ssize(picked) < count && std::ranges::find(picked, type, &Item::t) == picked.end()) {
            picked.emplace_back(type, ItemGrade::Normal, kLoanedLevel);
        }
    }
    return picked;
}

std::vector<ItemType> ItemRules::GetEquipItems(UnitType heroType) {
    std::vector<ItemType> types;
    for (const Inventory::Hero::Item& slot : LocalSaving::GetInventory().GetEquipItems(heroType)) {
        types.push_back(slot.type);
    }
    return types;
}

std::vector<ItemRules::Item> ItemRules::GetEquipItemDatum(UnitType heroType) {
    std::vector<Item> items;
    for (const ItemType type : GetEquipItems(heroType)) {
        const Item* owned = ItemData::info().GetItem(type);
        // The blank keeps this list in step with the types, position by position.
        items.push_back(owned ? *owned : Item());
    }
    return items;
}

}  // namespace game
