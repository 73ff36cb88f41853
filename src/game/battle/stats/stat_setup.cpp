/*
 * Builds a StatTable from a lobby loadout: items, hero, towers, account, pets, houses and relics,
 * in that order. Each helper turns one part into AddStat calls, and the source id decides what
 * adds up: entries under kShared merge per type, while those under another id can be read alone
 * with GetStatWithID. GetStat works on a local table and leaves the registry alone;
 * StatManager::OnCreate installs the result. AddStat drops entries whose first value is zero, so
 * parts that grant nothing leave no row.
 */
#include "game/battle/control/out_game_data.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/relics_helper.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/chart.h"
#include "game/player/item_rules.h"
#include "game/player/relics_rules.h"

namespace game {
namespace {

constexpr int kShared = StatManager::ID_Static;

void AddAll(StatTable& table, const std::vector<StatValues>& stats, int id) {
    for (const auto& [type, values] : stats) {
        table.AddStat(type, {id, values});
    }
}

void AddItem(StatTable& table, const ItemData::Item& item) {
    // An empty slot.
    if (item.t == ItemType{}) {
        return;
    }
    table.AddStat(item.GetStat(), {kShared, static_cast<float>(ItemRules::GetItemStat(item))});
    // Abilities are filed under their `i`, so two with the same type and `i` merge into one entry.
    for (size_t i = 0; i < item.l_ab.size(); ++i) {
        const auto [type, value] = ItemRules::GetItemAbility(item, static_cast<int>(i));
        table.AddStat(type, {item.l_ab[i].i, value});
    }
    // OnClickBuff takes a weapon from a ProjectTileCnt card as the source too, so card and item
    // add up in one entry when the weapon matches.
    for (const auto& [type, values] : ItemHelper::GetItemExtraStats(item.t)) {
        // Extra projectiles belong to the weapon that grants them.
        table.AddStat(type, {type == StatType::ProjectTileCnt ? ToInt(item.t) : kShared, values});
    }
}

void AddHero(StatTable& table, const HeroData::Hero& hero) {
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_Hero, hero.t);
    // Growth counts from level 1: a "LvUpAtt" of 0.02 at level 5 gives 0.02 * 4 = 0.08, and level
    // 1 adds no entry.
    const auto levelsGained = static_cast<float>(hero.lv - 1);
    table.AddStat(StatType::Hero_AttPerUp, {kShared, row.Float("LvUpAtt") * levelsGained});
    table.AddStat(StatType::Hero_HpPerUp, {kShared, row.Float("LvUpHp") * levelsGained});

    for (size_t slot = 0; slot < HeroHelper::HERO_ABILITY_OPEN.size(); ++slot) {
        // Each slot is checked by itself, so a hero has the abilities of every slot whose level it
        // has reached.
        if (hero.lv >= HeroHelper::HERO_ABILITY_OPEN[slot]) {
            AddAll(table, HeroHelper::GetHeroAbility(hero.t, static_cast<int>(slot)), kShared);
        }
    }
}

void AddTower(StatTable& table, const TowerData::Tower& tower) {
    const float perLevel = ChartManager::GetDataFloat(Chart::Chart_Tower, tower.t, "LvUpAtt");
    // Filed under the tower's type, so read it with GetStatWithID; a plain GetStat would sum the
    // growth of different towers.
    table.AddStat(StatType::Tower_Distinct_AttPerUp,
                  {ToInt(tower.t), perLevel * static_cast<float>(tower.lv - 1)});
}

void AddAccount(StatTable& table, const OutGameData& lobby) {
    // In co-op, the players' account levels do not count.
    if (lobby.mapType != MapType::Multi_1) {
        // The base of 1 is part of the entry, so account level 25 gives 1.25. In co-op the entry
        // is missing, and unless another source adds this type, readers get their own
        // `defaultValue`.
        table.AddStat(StatType::Tower_Att_Multiply,
                      {kShared, 1 + static_cast<float>(lobby._accountLv) * 0.01f});
    }
    for (const HeroData::Ability& ability : lobby.l_ab) {
        table.AddStat(ability.GetStatType(), {kShared, ability.GetValue()});
    }
    for (const HeroData::SeasonGrowth::Ability& growth : lobby.l_sg) {
        table.AddStat(growth.GetStatType(), {kShared, growth.GetValues()});
    }
}

// Pets and houses have a basic stat, the extra stats of their type, and rolled abilities.
template <class Helper, class Entry>
void AddCompanion(StatTable& table, const Entry& entry, int extraStatsId) {
    table.AddStat(entry.b, {kShared, Helper::GetStat(entry.b, entry.g, entry.l)});
    // Pets pass their type as the source and houses pass kShared, so only a pet's extra stats can
    // be told apart later.
    AddAll(table, Helper::GetExtraStats(entry.t), extraStatsId);
    for (const auto& ability : entry.a) {
        table.AddStat(ability.t, {kShared, ability.GetValueSum()});
    }
}

template <class Kind>
void AddSets(StatTable& table, const std::vector<std::pair<Kind, int>>& sets) {
    for (const auto& [kind, worn] : sets) {
        const RelicsHelper::SetValue bonus = RelicsHelper::GetSetValue(kind);
        table.AddStat(bonus.stat, {kShared, bonus.For(worn)});
    }
}

void AddRelics(StatTable& table, const std::vector<RelicsData::Relics>& relics) {
    for (const RelicsData::Relics& relic : relics) {
        for (const RelicsData::Relics::Ab& ability : relic.l_ab) {
            table.AddStat(ability.t, {ability.i, ability.GetValueSum(relic.g)});
        }
    }
    const RelicsRules::Equips worn(relics.begin(), relics.end());
    // Sets are worked out from all relics together, and their bonuses go under kShared, apart from
    // the abilities above.
    AddSets(table, RelicsRules::GetRelicsSet(worn));
    AddSets(table, RelicsRules::GetRuneSet(worn));
}

}  // namespace

StatTable StatManager::GetStat(const OutGameData& outGameData) {
    StatTable table;
    for (const ItemData::Item& item : outGameData.l_items) {
        AddItem(table, item);
    }
    AddHero(table, outGameData._hero);
    for (const TowerData::Tower& tower : outGameData.l_eTowers) {
        AddTower(table, tower);
    }
    AddAccount(table, outGameData);
    for (const PetData::Pet& pet : outGameData.l_pets) {
        AddCompanion<PetHelper>(table, pet, ToInt(pet.t));
    }
    for (const HouseData::House& house : outGameData.l_house) {
        AddCompanion<HouseHelper>(table, house, kShared);
    }
    AddRelics(table, outGameData.l_relics);
    return table;
}

}  // namespace game
