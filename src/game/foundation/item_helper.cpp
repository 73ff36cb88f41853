/*
 * Answers questions about items from the chart tables: what an item is, how strong it is, how it
 * is shown and which one drops. A draw gathers candidates by acquisition and minimum grade, may
 * narrow them by sort or by a marked column, and leaves the pick to MainUiHelper. Strength is
 * worked out at each call from the grade's row, the item's level and the item's own random number.
 * Owned and equipped items are read from the player's data and handed out as copies.
 */
#include "game/foundation/item_helper.h"

#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/display/stat_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {
namespace {

struct GradeLook {
    std::string_view nameKey;
    std::string_view color;
};

// Indexed by the number of the grade, so the order must follow ItemGrade, and a new grade needs
// its entry at the matching place.
constexpr std::array<GradeLook, 8> kGrades{{
    {"ItemGrade_Normal", "#665D58"},
    {"ItemGrade_Rare", "#748766"},
    {"ItemGrade_Unique", "#567BA1"},
    {"ItemGrade_Elite", "#C37350"},
    {"ItemGrade_Mystery", "#00F5C2"},
    {"ItemGrade_Epic", "#FFBEFF"},
    {"ItemGrade_Legend", "#FE686F"},
    {"ItemGrade_God", "#F4ECDf"},
}};

// Null for a number that ItemGrade does not name; the callers turn that into an empty text.
const GradeLook* LookOf(ItemGrade grade) {
    return IsNamed(grade) ? &kGrades[ToInt(grade)] : nullptr;
}

const ChartRow& RowOf(ItemType type) {
    return ChartManager::GetRow(Chart::Chart_Item, type);
}

// The guaranteed grade goes up by one every six box levels.
std::map<int, ItemGrade> CeilingsFrom(ItemGrade lowest) {
    constexpr int kBoxLevels = 19;
    constexpr int kLevelsPerGrade = 6;
    std::map<int, ItemGrade> ceilings;
    for (int level = 0; level < kBoxLevels; ++level) {
        // Whole-number division makes the steps: levels 0 to 5 get the lowest grade, 6 to 11 one
        // above it, 12 to 17 two above, and level 18 three above. The lowest grade must therefore
        // have three more grades over it.
        ceilings[level] = ItemGrade{ToInt(lowest) + level / kLevelsPerGrade};
    }
    return ceilings;
}

// The columns of Chart_Grade for a main stat begin with this.
std::optional<std::string> GradeColumn(StatType stat) {
    // A stat that is not listed here has no value by grade, and GetStatValue returns 0 for it.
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

// Filters its own copy, so a caller such as GetRandDrop can still fall back on the full list.
std::vector<ItemType> OfSort(std::vector<ItemType> types, ItemSort sort) {
    std::erase_if(types, [sort](ItemType type) { return ItemHelper::GetItemSort(type) != sort; });
    return types;
}

// An empty column name keeps all.
std::vector<ItemType> MarkedIn(std::vector<ItemType> types, std::string_view column) {
    // The test for an empty name comes first, so that no row is asked for a column without a name.
    std::erase_if(types, [column](ItemType type) { return !column.empty() && RowOf(type).Int(column) == 0; });
    return types;
}

// An entry that is neither a known number nor a known name is left out without an error, so an
// empty result means that nothing in the cell was understood.
std::vector<ItemAcquisition> ParseAcquisitions(std::string_view cell) {
    std::vector<ItemAcquisition> acquisitions;
    for (const std::string_view entry : Split(cell, '/')) {
        if (const std::optional<ItemAcquisition> acquisition = ItemHelper::ParseAcquisition(entry)) {
            acquisitions.push_back(*acquisition);
        }
    }
    return acquisitions;
}

// What stands in for items that a co-op player does not own.
std::vector<ItemType> LoanedItems(ItemSort sort) {
    if (sort == ItemSort::MainWeapon) {
        return {ItemType::Axe, ItemType::Wand, ItemType::Spear, ItemType::Boomerang};
    }
    return {ItemType{7202}, ItemType{7203}, ItemType{7205}, ItemType{7206}};
}

}  // namespace

std::map<int, ItemGrade> ItemHelper::LV_CEIL_1() {
    return CeilingsFrom(ItemGrade::Elite);
}

std::map<int, ItemGrade> ItemHelper::LV_CEIL_2() {
    return CeilingsFrom(ItemGrade::Mystery);
}

std::vector<ItemType> ItemHelper::First_Items() {
    return {ItemType::Axe, ItemType::SubWeapon, ItemType::BasicBag, ItemType::BasicHood};
}

ItemSort ItemHelper::GetItemSort(ItemType type) {
    return ItemSort{RowOf(type).Int("Sort")};
}

RangeType ItemHelper::GetRangeType(ItemType type) {
    return RangeType{RowOf(type).Int("Near")};
}

ItemGrade ItemHelper::GetMinimumItemGrade(ItemType type) {
    return ItemGrade{RowOf(type).Int("Grade")};
}

bool ItemHelper::IsAvailable(ItemType type) {
    return RowOf(type).Int("Available") != 0;
}

// The bonus is a percentage taken from the grade's attack columns, whatever the item's own main
// stat is. An Atk of 200 with a bonus of 15 gives 200 * 1.15 = 230.
int ItemHelper::GetItemAtt(const Item& item) {
    const float bonus = GetStatValue(item, StatType::Weapon_Att);
    return RoundToInt(static_cast<float>(RowOf(item.t).Int("Atk")) * (1 + bonus / 100));
}

float ItemHelper::GetStatValue(const Item& item, StatType stat) {
    const std::optional<std::string> column = GradeColumn(stat);
    if (!column) {
        return 0;
    }
    const ChartRow& grade = ChartManager::GetRow(Chart::Chart_Grade, item.g);
    // Level 1 has the bare basic value, and each further level adds one step: a basic of 10 with a
    // step of 2 gives 20 at level 6.
    const int base = grade.Int(*column + "_Basic") + grade.Int(*column + "_LvUp") * (item.GetLv() - 1);
    // The item's random number shifts the value by up to a tenth either way: 0 gives 0.9, 50 gives
    // 1.0 and 75 gives 1.05, so a base of 20 becomes 21 at 75. Numbers outside 0 to 100 count as
    // the nearest end.
    const float quality = Lerp(0.9f, 1.1f, Clamp01(static_cast<float>(item.GetRand()) / 100));
    return quality * static_cast<float>(base);
}

int ItemHelper::GetItemStat(const Item& item) {
    return RoundToInt(GetStatValue(item, item.GetStat()));
}

// An index without an ability gives None and 0, so callers can go through a fixed number of slots
// without knowing how many are filled.
std::pair<StatType, float> ItemHelper::GetItemAbility(const Item& item, int idx) {
    if (idx < 0 || idx >= std::ssize(item.l_ab)) {
        return {StatType::None, 0.0f};
    }
    const StatType stat = item.l_ab[idx].t;
    const ChartRow& grade = ChartManager::GetRow(Chart::Chart_Grade, item.g);
    const std::vector<int> stats = grade.IntList("AbilityStat");
    const auto found = std::ranges::find(stats, ToInt(stat));
    if (found == stats.end()) {
        grade.Reject("AbilityStat", Format("stat {0} is not listed", stat));
    }
    // The two columns are parallel lists: the third stat in AbilityStat has the third number in
    // AbilityValue. A value list that is too short makes at() throw.
    return {stat, grade.FloatList("AbilityValue").at(found - stats.begin())};
}

// Each filled cell holds a stat number, a '|' and values divided by '/': "12|3/5" gives stat 12
// with the values 3 and 5.
std::vector<std::pair<StatType, std::vector<float>>> ItemHelper::GetItemExtraStats(ItemType type) {
    constexpr int kExtraStatColumns = 5;
    std::vector<std::pair<StatType, std::vector<float>>> stats;
    // None stops the loop before its first step, so no row is looked up for it.
    for (int n = 1; type != ItemType::None && n <= kExtraStatColumns; ++n) {
        const std::string column = Format("ExtraStat_{0}", n);
        const std::string& cell = RowOf(type).Text(column);
        if (cell.empty()) {
            // An empty cell is passed over and does not end the search, so the filled columns need
            // not be adjacent.
            continue;
        }
        const std::vector<std::string_view> parts = Split(cell, '|');
        if (parts.size() < 2) {
            RowOf(type).Reject(column, "a '|' must follow the stat");
        }
        stats.emplace_back(StatType{RequireInt(parts[0])},
                           MainUiHelper::ConvertLStringToLFloat(Split(parts[1], '/')));
    }
    return stats;
}

int ItemHelper::GetItemLvByAccountLv() {
    const HeroData& heroes = HeroData::info();
    return heroes.GetAccountLv() + heroes.GetSkinAbility(SkinStat::ItemLvUp);
}

std::string ItemHelper::GetItemIcon(ItemType type) {
    return type == ItemType::None ? std::string() : RowOf(type).Text("Resource");
}

std::string ItemHelper::GetItemGradeSprite(ItemGrade grade) {
    // Sprites count from 1 while grades count from 0: grade 0 uses Grade_01. The zero in the name
    // is fixed, not padding.
    return Format("Grade_0{0}", ToInt(grade) + 1);
}

std::string ItemHelper::GetName(ItemType type) {
    return Lan::Get(RowOf(type).Text("Name"));
}

std::string ItemHelper::GetName(ItemType type, ItemGrade grade) {
    return Colored("[" + GetItemGradeName(grade) + "]", GetItemGradeColorString(grade)) + " " + GetName(type);
}

std::string ItemHelper::GetItemExplain(ItemType type) {
    const std::string& key = RowOf(type).Text("Explain");
    std::string text = key.empty() ? std::string() : Lan::Format(key);
    for (const auto& [stat, values] : GetItemExtraStats(type)) {
        // The blank line goes only between two parts, so an item without an explanation of its own
        // starts directly with its first stat.
        text += (text.empty() ? "" : "\n\n") + StatDisplay::GetStatExplain(stat, values);
    }
    // Runs last, so that digits from the explanation and from the stats are treated alike.
    return MainUiHelper::ConvertDigitToColor(text);
}

std::string ItemHelper::GetItemRangeName(RangeType rangeType) {
    return Lan::Get(rangeType == RangeType::Melee ? "Str_Melee" : "Str_Range");
}

std::string ItemHelper::GetItemSortName(ItemSort sort) {
    switch (sort) {
    case ItemSort::MainWeapon:
        return Lan::Get("Str_MainWeapon");
    case ItemSort::SubWeapon:
        return Lan::Get("Str_SubWeapon");
    case ItemSort::Helmet:
        return Lan::Get("Str_Helmet");
    default:
        return Lan::Get("Str_Etc");
    }
}

std::string ItemHelper::GetItemGradeName(ItemGrade grade) {
    const GradeLook* look = LookOf(grade);
    return look ? Lan::Get(look->nameKey) : std::string();
}

std::string ItemHelper::GetItemGradeColorString(ItemGrade grade) {
    const GradeLook* look = LookOf(grade);
    return look ? std::string(look->color) : std::string();
}

Color ItemHelper::GetGradeColor(ItemGrade grade) {
    // An unnamed grade yields an empty string, and whatever does not parse as a colour becomes
    // white.
    return Color::Parse(GetItemGradeColorString(grade)).value_or(Color::White());
}

std::vector<ItemType> ItemHelper::GetAllItems(const std::function<bool(ItemType)>& exclude) {
    std::vector<ItemType> types;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Item)) {
        const ItemType type{row.id()};
        // Calling an empty std::function throws, so the filter is tested before it is used;
        // without one, nothing is excluded.
        if (row.Int("Available") == 1 && !(exclude && exclude(type))) {
            types.push_back(type);
        }
    }
    return types;
}

std::vector<ItemType> ItemHelper::GetAllItems(ItemSort sort) {
    return OfSort(GetAllItems(), sort);
}

std::vector<ItemType> ItemHelper::GetAllItems(ItemAcquisition acquisition) {
    // The callback says what to leave out, hence the negation.
    return GetAllItems(
        [acquisition](ItemType type) { return !IsAcquiredBy(RowOf(type).Text("Acquisition"), acquisition); });
}

std::vector<ItemAcquisition> ItemHelper::GetItemAcquisitions(ItemType type) {
    return ParseAcquisitions(RowOf(type).Text("Acquisition"));
}

std::vector<ItemType> ItemHelper::GetCandidates(ItemAcquisition acquisition, ItemGrade grade) {
    std::vector<ItemType> types = GetAllItems(acquisition);
    // An item can drop at its minimum grade or above it. For grade 3, items with a minimum of 0 to
    // 3 stay and one with 4 goes.
    std::erase_if(types, [grade](ItemType type) { return GetMinimumItemGrade(type) > grade; });
    return types;
}

std::optional<ItemAcquisition> ItemHelper::ParseAcquisition(std::string_view text) {
    const std::optional<int> number = ParseInt(text);
    // A number counts only if the enum names it. Anything else is tried as a name, without the
    // spaces around it.
    if (number && IsNamed(ItemAcquisition{*number})) {
        return ItemAcquisition{*number};
    }
    return FindEnum<ItemAcquisition>(Trim(text));
}

bool ItemHelper::IsAcquiredBy(std::string_view cell, ItemAcquisition acquisition) {
    // All matches from either side: asking for All accepts even an empty cell, and a cell that
    // lists All answers every request.
    return acquisition == ItemAcquisition::All ||
           std::ranges::any_of(ParseAcquisitions(cell), [acquisition](ItemAcquisition listed) {
               return listed == acquisition || listed == ItemAcquisition::All;
           });
}

ItemType ItemHelper::GetRandItem(ItemAcquisition acquisition, ItemGrade grade, bool rand) {
    // The conditional yields a const char*, which selects the overload below. With a
    // std::string_view parameter there, the pointer would convert to bool instead and this
    // function would call itself without end.
    return GetRandItem(acquisition, grade, rand ? "Box_Rand" : "");
}

ItemType ItemHelper::GetRandItem(ItemAcquisition acquisition, ItemGrade grade, const char* removeKey) {
    // Despite its name, removeKey names the column that an item must have marked to stay: items
    // with 0 there are removed.
    return MainUiHelper::PickOne(MarkedIn(GetCandidates(acquisition, grade), removeKey),
                                 MainUiHelper::CurrentRandom());
}

ItemType ItemHelper::GetRandItem(ItemGrade grade, ItemSort sort, bool rand) {
    return MainUiHelper::PickOne(
        MarkedIn(OfSort(GetCandidates(ItemAcquisition::All, grade), sort), rand ? "Box_Rand" : ""));
}

std::vector<ItemHelper::Item> ItemHelper::PickRandItem(int count, ItemSort sort) {
    constexpr int kLoanedLevel = 3;
    // A copy, so removing the other sorts leaves the player's items untouched.
    std::vector<Item> owned = ItemData::info().l_i;
    std::erase_if(owned, [sort](const Item& item) { return GetItemSort(item.t) != sort; });
    std::vector<Item> picked;
    for (const int index : MainUiHelper::PickRand(static_cast<int>(owned.size()), count)) {
        picked.push_back(owned[index]);
    }
    for (const ItemType type : LoanedItems(sort)) {
        // Loans fill up in their listed order and skip types already picked. With a count of 3 and
        // only an Axe picked, Wand and Spear are added. There are four loans at most, so the
        // result can be shorter than count.
        if (std::ssize(picked) < count && std::ranges::find(picked, type, &Item::t) == picked.end()) {
            picked.emplace_back(type, ItemGrade::Normal, kLoanedLevel);
        }
    }
    return picked;
}

ItemSort ItemHelper::GetItemSort() {
    constexpr int kBaseWeight = 25;
    std::vector<int> weights;
    // The position drawn is added to MainWeapon below, so this order must match the numbers of
    // ItemSort.
    for (const StatType bonus :
         {StatType::Drop_MainWeapon, StatType::Drop_SubWeapon, StatType::Drop_Etc, StatType::Drop_Helmet}) {
        // With a main weapon bonus of 10 and no others, the weights are 35, 25, 25 and 25.
        // Fractions of a bonus are dropped.
        weights.push_back(kBaseWeight + static_cast<int>(StatManager::GetStat(bonus, 0, 0)));
    }
    return ItemSort{ToInt(ItemSort::MainWeapon) + MainUiHelper::Pick_Among_Possibility(weights)};
}

ItemGrade ItemHelper::GetMapRandGrade(int mapID, int stage) {
    return ItemGrade{DrawMapGrade(mapID, stage, "ItemGrade")};
}

// The result is the position drawn in a list of chances, which GetMapRandGrade takes as a grade.
// An empty cell gives 0.
int ItemHelper::DrawMapGrade(int mapID, int stage, std::string_view column) {
    const ChartRow& map = ChartManager::GetRow(Chart::Chart_MapManager, mapID);
    if (map.Text(column).empty()) {
        return 0;
    }
    if (!MapHelper::IsInfiniteStageMode(mapID)) {
        return MainUiHelper::Pick_Among_Possibility(map.FloatList(column));
    }
    constexpr Chart kBalance = Chart::Chart_MapBalance;
    // In infinite modes the map's cell holds the name of a column in Chart_MapBalance, and the
    // stage selects the row. A stage without a row uses the one with the highest id: if the rows
    // end at 200, stage 250 uses row 200.
    const int row =
        ChartManager::IsIDExist(kBalance, stage) ? stage : ChartManager::GetChartMaxParserID(kBalance);
    return MainUiHelper::Pick_Among_Possibility(ChartManager::GetFloatList(kBalance, row, map.Text(column)));
}

ItemType ItemHelper::GetMapRandDrop(int mapID, ItemGrade grade, std::optional<ItemSort> sort) {
    const std::optional<ItemAcquisition> acquisition =
        ParseAcquisition(ChartManager::GetData(Chart::Chart_MapManager, mapID, "ItemDrop"));
    return acquisition ? GetRandDrop({*acquisition}, grade, sort) : ItemType::None;
}

ItemType ItemHelper::GetRandDrop(const std::vector<ItemAcquisition>& acquisitions, ItemGrade grade,
                                 std::optional<ItemSort> sort) {
    std::vector<ItemType> candidates;
    for (const ItemAcquisition acquisition : acquisitions) {
        // Lists are joined without removing duplicates, so an item that several of the
        // acquisitions offer is listed once for each.
        std::ranges::copy(GetCandidates(acquisition, grade), std::back_inserter(candidates));
    }
    if (candidates.empty()) {
        return ItemType::None;
    }
    const std::vector<ItemType> preferred = sort ? OfSort(candidates, *sort) : candidates;
    // The sort is a wish, not a condition: if no candidate has it, the pick is made from all of
    // them.
    return MainUiHelper::PickOne(preferred.empty() ? candidates : preferred);
}

std::vector<ItemType> ItemHelper::GetEquipItems(UnitType heroType) {
    std::vector<ItemType> types;
    for (const Inventory::Hero::Item& slot : LocalSaving::GetInventory().GetEquipItems(heroType)) {
        types.push_back(slot.type);
    }
    return types;
}

std::vector<ItemHelper::Item> ItemHelper::GetEquipItemDatum(UnitType heroType) {
    std::vector<Item> items;
    for (const ItemType type : GetEquipItems(heroType)) {
        const Item* owned = ItemData::info().GetItem(type);
        // An equipped type that the player does not own gets a default Item, which keeps the
        // positions in step with GetEquipItems.
        items.push_back(owned ? *owned : Item());
    }
    return items;
}

}  // namespace game
