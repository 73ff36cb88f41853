#include "game/battle/maps/dungeon_data.h"

#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/main_ui_helper.h"

namespace game {
namespace {

constexpr int kDeckSize = 5;
constexpr int kDailyLooks = 4;
constexpr int kDailyCharts = 5;
constexpr int kDailyLayouts = 70;
constexpr int kGuildCharts = 4;

// The daily dungeon never lends such a weapon.
bool SkipsBuffs(ItemType type) {
    return std::ranges::any_of(ItemHelper::GetItemExtraStats(type),
                               [](const StatValues& stat) { return stat.first == StatType::SkipBuff; });
}

int DayNumber(DateTime serverTime) {
    return (serverTime - DateTime::UnixEpoch()).Days();
}

}  // namespace

int DailyDungeonData::GetRandSeed(DateTime serverTime) {
    return DayNumber(serverTime) + cheat;
}

// The order of the draws is part of the day's choice: every device must keep to it.
void DailyDungeonData::Init(DateTime serverTime) {
    Random dice(GetRandSeed(serverTime));

    std::vector<UnitType> heroes = HeroHelper::GetAllHeroes();
    std::erase(heroes, HeroHelper::NEW_HERO);
    hero = MainUiHelper::PickOne(heroes, dice);

    const std::vector<UnitType> all = TowerHelper::GetAllTowers();
    towers.clear();
    for (const int index : MainUiHelper::PickRand(static_cast<int>(all.size()), kDeckSize, dice)) {
        towers.push_back(all[static_cast<size_t>(index)]);
    }

    items.clear();
    for (const ItemSort sort : {ItemSort::MainWeapon, ItemSort::SubWeapon, ItemSort::Etc, ItemSort::Helmet}) {
        std::vector<ItemType> candidates = ItemHelper::GetAllItems(sort);
        if (sort == ItemSort::MainWeapon) {
            std::erase_if(candidates, SkipsBuffs);
        }
        items.push_back(MainUiHelper::PickOne(candidates, dice));
    }

    mapLook = dice.Range(0, kDailyLooks);
    chart = dice.Range(0, kDailyCharts);
    obstruction = dice.Range(0, kDailyLayouts);
}

// The first day of all was a Thursday, so that is when the week changes.
int GuildDungeon2Data::GetRandSeed(DateTime serverTime) {
    return DayNumber(serverTime) / 7 + cheat;
}

void GuildDungeon2Data::Init(DateTime serverTime) {
    chart = Random(GetRandSeed(serverTime)).Range(0, kGuildCharts);
}

}  // namespace game
