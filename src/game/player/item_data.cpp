/*
 * Holds the equipment record: one item of each type in use and the rest in storage. AddItem
 * numbers and rolls an item before placing it, while LampItem brings an already rolled one into
 * use with its id and stats unchanged. Check adds the first items that are missing and fills in
 * absent main stats. Rolls look up the charts by the item's type and grade, so both must be set
 * before Init runs.
 */
#include "game/player/item_data.h"

#include "game/catalogue/chart_rows.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/brand_new.h"
#include "game/player/catalogue.h"
#include "game/player/local_saving.h"

namespace game {

namespace {

constexpr int kAverageRoll = 50;

int RollQuality() {
    // The upper bound is exclusive, so a roll is 1 to 100. That leaves 0 free for an item that was
    // never rolled, which GetRand reads as 50.
    return Random::Shared().Range(1, 101);
}

}  // namespace

void ItemData::Item::Ability::Init(ItemGrade g) {
    std::tie(t, i) = RollAbilityStat(ChartManager::GetRow(Chart::Chart_Grade, g));
    r = RollQuality();
}

void ItemData::Item::Init() {
    rand = RollQuality();
    stat = GetRandStat();
    ResetAD();
}

void ItemData::Item::Check() {
    if (stat == StatType::None) {
        // A sub weapon without a main stat gets this fixed one instead of a roll.
        stat = ItemHelper::GetItemSort(t) == ItemSort::SubWeapon ? StatType::All_AttPerUp : GetRandStat();
    }
}

StatType ItemData::Item::GetRandStat() const {
    if (t == ItemType::None) {
        return StatType::None;
    }
    const float number = MainUiHelper::PickOne(ChartManager::GetFloatList(Chart::Chart_Item, t, "Stat"));
    return StatType{static_cast<int>(number)};
}

const std::vector<ItemData::Item::Ability>& ItemData::Item::ResetAD() {
    // Drops the old abilities first, so a reroll leaves exactly the number the grade grants.
    l_ab.assign(ChartManager::GetDataInt(Chart::Chart_Grade, g, "AbilityCount"), {});
    for (Ability& ability : l_ab) {
        ability.Init(g);
    }
    return l_ab;
}

void ItemData::Item::ResetItem() {
    stat = StatType::None;
    l_ab.clear();
}

int ItemData::Item::GetLv() const {
    return std::min(lv, MAX_LV);
}

StatType ItemData::Item::GetStat() const {
    return stat == StatType::None ? GetRandStat() : stat;
}

int ItemData::Item::GetRand() const {
    return rand == 0 ? kAverageRoll : rand;
}

void ItemData::Check() {
    for (const ItemType type : ItemHelper::First_Items()) {
        if (!GetItem(type)) {
            AddItem(Item(type, ItemGrade::Normal, 1));
        }
    }
    for (Item& item : l_i) {
        item.Check();
    }
    LocalSaving::GetBrandNew().CheckRemoved(KeysOf(l_i, &Item::id));
}

ItemData::Item& ItemData::AddItem(Item item) {
    item.id = ++seq;
    item.Init();
    if (GetItem(item.t)) {
        return *l_lamp.insert(l_lamp.begin(), std::move(item));
    }
    l_i.push_back(std::move(item));
    LocalSaving::GetBrandNew().AddItem(l_i.back().t);
    return l_i.back();
}

ItemData::Item& ItemData::LampItem(Item lamp) {
    // The item comes by value, so erasing the stored entry cannot pull it away, even when the
    // caller passed a reference into l_lamp.
    DiscardItem(lamp.id);
    Item& inUse = FindOrAddEntry(l_i, &Item::t, lamp.t);
    inUse = std::move(lamp);
    return inUse;
}

ItemData::Item& ItemData::HeritageItem(Item lamp) {
    return LampItem(std::move(lamp));
}

void ItemData::DiscardItem(std::int64_t itemID) {
    std::erase_if(l_lamp, [itemID](const Item& item) { return item.id == itemID; });
}

ItemData::Item* ItemData::GetItem(ItemType t) {
    return FindEntry(l_i, &Item::t, t);
}

const ItemData::Item* ItemData::GetItem(ItemType t) const {
    return FindEntry(l_i, &Item::t, t);
}

int ItemData::GetStorageLeft() const {
    // Can go negative, since AddItem stores without asking: 203 stored items give -3.
    return Storage - static_cast<int>(l_lamp.size());
}

void ItemData::Describe(Fields& f) {
    f("seq", seq);
    f("l_i", l_i);
    f("l_lamp", l_lamp);
}

void ItemData::Item::Describe(Fields& f) {
    f("id", id);
    f("t", t);
    f("g", g);
    f("lv", lv);
    f("stat", stat);
    f("rand", rand);
    f("l_ab", l_ab);
}

void ItemData::Item::Ability::Describe(Fields& f) {
    f("t", t);
    f("i", i);
    f("r", r);
}

}  // namespace game
