/*
 * Answers questions about heroes by reading the hero, level and skin charts at each call, without
 * keeping a copy. Grade names and colours are passed on to the tower helper, and ability texts are
 * built from the parsed ability groups. The two random picks draw on the player's data instead:
 * the items brought to the battle and the heroes owned.
 */
#include "game/heroes/hero_helper.h"

#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/item_helper.h"
#include "game/foundation/lan.h"
#include "game/player/catalogue.h"
#include "game/towers/tower_helper.h"

#include <numeric>

namespace game {

namespace {

const ChartRow& RowOf(UnitType hero) {
    return ChartManager::GetRow(Chart::Chart_Hero, hero);
}

// Heroes and towers share their grades' names and colours.
TowerGrade AsTowerGrade(HeroGrade grade) {
    // Only the number is carried over, so both enums must number their grades alike.
    return TowerGrade{ToInt(grade)};
}

}  // namespace

std::vector<UnitType> HeroHelper::GetAllHeroes() {
    std::vector<UnitType> heroes;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Hero)) {
        if (row.Text("IsAvailable") == "1") {
            heroes.push_back(UnitType{row.id()});
        }
    }
    return heroes;
}

std::vector<UnitType> HeroHelper::GetGradeHeroes(HeroGrade grade) {
    std::vector<UnitType> heroes = GetAllHeroes();
    std::erase_if(heroes, [grade](UnitType hero) { return GetGrade(hero) != grade; });
    return heroes;
}

HeroGrade HeroHelper::GetGrade(UnitType heroType) {
    return HeroGrade{RowOf(heroType).Int("Grade")};
}

// The weights 80, 16 and 4 add up to 100, so the grade numbered 1 gets 16 / 100 = 0.16. A grade
// outside the table makes at() throw.
float HeroHelper::GetHeroGachaPercentage(HeroGrade heroGrade) {
    const int total = std::accumulate(HERO_GRADE_GACHA_PER.begin(), HERO_GRADE_GACHA_PER.end(), 0);
    return static_cast<float>(HERO_GRADE_GACHA_PER.at(ToInt(heroGrade))) / static_cast<float>(total);
}

int HeroHelper::GetNeedPiece(int lv) {
    return ChartManager::GetDataInt(Chart::Chart_Lv, lv, "Hero_Piece");
}

// `idx` counts from 0 but the columns from 1. Groups are parted by '|' and numbers by '/': a cell
// "12/5/3|40/10" gives stat 12 with the values 5 and 3, then stat 40 with the value 10. An empty
// cell gives an empty list.
std::vector<StatValues> HeroHelper::GetHeroAbility(UnitType t, int idx) {
    const ChartRow& row = RowOf(t);
    const std::string column = Format("Ability_{0}", idx + 1);
    std::vector<StatValues> stats;
    if (row.Text(column).empty()) {
        return stats;
    }
    for (const std::string_view group : Split(row.Text(column), '|')) {
        const std::vector<float> numbers = MainUiHelper::ConvertLStringToLFloat(Split(group, '/'));
        const StatType stat{static_cast<int>(numbers.front())};
        if (FindEntry(stats, &StatValues::first, stat)) {
            row.Reject(column, "names a stat twice");
        }
        stats.emplace_back(stat, std::vector(numbers.begin() + 1, numbers.end()));
    }
    return stats;
}

std::vector<int> HeroHelper::GetAllSkins() {
    std::vector<int> skins;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Skin)) {
        skins.push_back(row.id());
    }
    return skins;
}

std::vector<int> HeroHelper::GetHeroSkins(UnitType heroType) {
    return RowsWhere(Chart::Chart_Skin, "HeroID", heroType);
}

ItemType HeroHelper::GetRandWeaponType() {
    std::vector<ItemType> weapons = KeysOf(GameManager::_outGameData().l_AllItems, &ItemData::Item::t);
    // None is tested first, so the sort is not looked up for an empty slot.
    std::erase_if(weapons, [](ItemType type) {
        return type == ItemType::None || ItemHelper::GetItemSort(type) != ItemSort::MainWeapon;
    });
    return MainUiHelper::PickOne(weapons);
}

std::vector<HeroData::Hero> HeroHelper::PickRandHero(int count) {
    // This is a reference: heroes that the chart does not have are dropped from the player's own
    // data, not just from this pick.
    std::vector<HeroData::Hero>& owned = HeroData::info().l_h;
    std::erase_if(owned, [](const HeroData::Hero& hero) {
        return !ChartManager::IsIDExist(Chart::Chart_Hero, hero.t);
    });
    return PickOrLend(
        owned, count,
        {{UnitType::Hero_1, 1}, {UnitType::Hero_2, 1}, {UnitType::Hero_3, 1}, {UnitType::Hero_4, 1}});
}

std::string HeroHelper::GetHeroName(UnitType heroType) {
    return Lan::Get(RowOf(heroType).Text("Name"));
}

std::string HeroHelper::GetHeroExplain(UnitType heroType) {
    const ChartRow& row = RowOf(heroType);
    // The values go in as the chart's own text, not as parsed numbers, so they read as they are
    // written there.
    return MainUiHelper::ConvertDigitToColor(
        Lan::Format(row.Text("Explain"), row.Text("Value_1"), row.Text("Value_2"), row.Text("Value_3"),
                    row.Text("Value_4"), row.Text("Value_5"), row.Text("Value_6"), row.Text("Value_7")));
}

std::string HeroHelper::GetHeroAbilityExplain(UnitType heroType, int idx) {
    return ExplainStats(GetHeroAbility(heroType, idx), "\n");
}

std::string HeroHelper::GetHeroGradeName(HeroGrade grade) {
    return TowerHelper::GetTowerGradeName(AsTowerGrade(grade));
}

std::string HeroHelper::GetHeroGradeColorString(HeroGrade grade) {
    return TowerHelper::GetGradeColorString(AsTowerGrade(grade));
}

Color HeroHelper::GetHeroGradeColor(HeroGrade grade) {
    return TowerHelper::GetGradeColor(AsTowerGrade(grade));
}

std::string HeroHelper::GetHeroRewardIcon(UnitType unitType) {
    return RowOf(unitType).Text("Icon");
}

std::string HeroHelper::GetHeroSelectIcon(UnitType heroType) {
    return Format("Profile_Hero_{0}", heroType);
}

std::string HeroHelper::GetHeroLobby(UnitType heroType, int skinID) {
    return skinID == 0 ? Format("Hero_{0}", heroType)
                       : ChartManager::GetData(Chart::Chart_Skin, skinID, "Image");
}

std::string HeroHelper::GetHeroIcon(UnitType heroType) {
    return EnumName(heroType);
}

std::string HeroHelper::GetHeroIcon(UnitType heroType, int skinID) {
    // Built on the lobby name, so a change to GetHeroLobby changes these icons too.
    return "Item_" + GetHeroLobby(heroType, skinID);
}

}  // namespace game
