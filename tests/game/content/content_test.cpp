#include <filesystem>
#include <fstream>
#include <regex>

#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/core/strings.h"
#include "engine/render/sprite.h"
#include "engine/scene/templates.h"
#include "game/catalogue/buff_type.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/player_types.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/catalogue/unit_type.h"
#include "game/display/item_display.h"
#include "game/display/relics_display.h"
#include "game/foundation/csv_reader.h"
#include "game/foundation/lan.h"
#include "game/foundation/sound_manager.h"
#include "game/player/relics_data.h"
#include "game/transactions/api.h"
#include "support/record_test.h"
#include "support/reward_checks.h"

// Everything that ships, followed from each table, template and enumeration to what it names. A language
// key that no table holds is a logged error, and fails the test that showed it.

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;

using Content = RecordTest;

bool IsSheet(Chart chart) {
    return chart == Chart::Chart_AbilityID || chart == Chart::Chart_AbilityType ||
           chart == Chart::Chart_AbilityLevel;
}

// The tag of every element in the template files, so that a template that others include is known as a
// part of them.
std::set<std::string> IncludedTags() {
    static const std::regex tag("<([A-Z][A-Za-z0-9_]*)");
    std::set<std::string> tags;
    for (const auto& entry : fs::recursive_directory_iterator("assets/templates")) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (auto match = std::sregex_iterator(text.begin(), text.end(), tag);
             match != std::sregex_iterator(); ++match) {
            tags.insert((*match)[1]);
        }
    }
    return tags;
}

// Every template that the game builds on its own loads with each component, attribute, sprite, clip,
// handler and text that it names. A part that others include is checked with each of its includers, which
// give it its parameters and handlers. The plain data is read by its own readers.
TEST_F(Content, EveryTemplateLoadsWithEverythingItNames) {
    const std::set<std::string> included = IncludedTags();
    std::vector<std::string> failures;
    int checked = 0;
    for (const std::string& name : Templates::Names()) {
        if (included.contains(name) || name == "Data" || name == "SoundData") {
            continue;
        }
        ++checked;
        try {
            CheckTemplate(name);
        } catch (const std::exception& error) {
            failures.push_back(error.what());
        }
    }
    EXPECT_THAT(failures, IsEmpty());
    EXPECT_GT(checked, 100);
    EXPECT_FALSE(SoundData::Get().listData.empty());
}

// The effects and music that the code plays by name.
constexpr std::string_view kPlayedSounds =
    "BGM_Title BGM_Lobby Loading_Pvp Okay No Win Defeat Build TowerUpgrade UpgradeSuccess "
    "UpgradeFail MonsterDead Hit Exp Coin GoldBox TreasureBox Mine Bell Log FootSteps ThrowCard "
    "SelectSkill SelectSkillBox Ability Ability_Learn BreakObsturction ChainLightning HellSphere "
    "Popup_AcquiredItem Popup_BuffSelect Popup_Ef_BoxOpen Bow Boomerang Cane Cannon Claw Hammer "
    "Spear Sword Tower_1 Tower_2 Tower_3 Tower_4 Tower_5 Tower_6 Tower_7 Tower_8 Tower_9 Tower_10 "
    "Tower_12 Tower_13 Tower_14 Tower_15 Tower_16 Tower_20_Fire Tower_20_Ice Tower_21 Tower_21_Hit "
    "Tower_22 Tower_23 Tower_26 Tower_27 Tower_28 Tower_31 Tower_32 Tower_34 Tower_38";

TEST_F(Content, EverySoundThatIsListedOrPlayedHasItsFile) {
    for (const SoundInfo& sound : SoundData::Get().listData) {
        EXPECT_TRUE(AudioClip::Exists(sound.path)) << sound.name;
        EXPECT_GT(sound.volume, 0) << sound.name;
    }
    for (const std::string_view name : Split(kPlayedSounds, ' ')) {
        EXPECT_NO_THROW(SoundData::Get().Find(name));
    }
}

TEST_F(Content, EveryTableLoadsAndEveryEnumeratedIdHasItsRow) {
    for (const Chart chart : EnumValues<Chart>()) {
        // The language tables are keyed by text, and Lan reads them. No client setting is tuned by table yet.
        if (chart == Chart::Chart_Language || chart == Chart::Chart_Language2 ||
            chart == Chart::Chart_ClientData) {
            continue;
        }
        SCOPED_TRACE(EnumName(chart));
        EXPECT_GT(IsSheet(chart) ? static_cast<int>(ChartManager::GetSheet(chart).size())
                                 : ChartManager::GetChart(chart).size(),
                  0);
    }
    const auto expectRows = [](Chart chart, const auto& values) {
        for (const auto value : values) {
            if (ToInt(value) != 0) {
                EXPECT_TRUE(ChartManager::IsIDExist(chart, ToInt(value)))
                    << EnumName(chart) << " lacks " << EnumName(value) << " " << ToInt(value);
            }
        }
    };
    expectRows(Chart::Chart_Reward, EnumValues<RewardType>());
    // The odds of the second item box and of houses come with the item and pet boxes, which alone are sold.
    const std::vector boxes{ShopID::Box_Item, ShopID::Box_Item_X, ShopID::Box_Tower, ShopID::Box_Pet,
                            ShopID::Box_House};
    expectRows(Chart::Chart_BoxPer, boxes);
    std::vector<ShopID> sold;
    std::ranges::remove_copy_if(EnumValues<ShopID>(), std::back_inserter(sold), [](ShopID id) {
        return id == ShopID::Box_Item_X || id == ShopID::Box_House;
    });
    expectRows(Chart::Chart_Shop, sold);
    expectRows(Chart::Chart_Item, EnumValues<ItemType>());
    expectRows(Chart::Chart_Buff, EnumValues<BuffType>());
    // Heroes, towers, monsters, pets and modes each have their table, which holds every one that the code
    // names.
    const auto units = [](std::initializer_list<std::string_view> prefixes, int below) {
        std::vector<UnitType> chosen;
        std::ranges::copy_if(EnumValues<UnitType>(), std::back_inserter(chosen), [&](UnitType unit) {
            const std::string name = EnumName(unit);
            return ToInt(unit) < below && std::ranges::any_of(prefixes, [&](std::string_view prefix) {
                       return name.starts_with(prefix);
                   });
        });
        return chosen;
    };
    expectRows(Chart::Chart_Hero, units({"Hero_"}, 200));
    expectRows(Chart::Chart_Tower, units({"Tower_"}, ToInt(UnitType::Tower_Max)));
    expectRows(Chart::Chart_Pet, units({"Pet_"}, 1000));
    expectRows(Chart::Chart_Mon, units({"Mon_", "Boss_", "Token_", "ExpToken"}, 10'000));
    // Every stat explains itself, wherever it comes from: an item, a pet, a relic, a skin or a buff.
    for (const StatType stat : EnumValues<StatType>()) {
        EXPECT_TRUE(stat == StatType::None || Lan::Has(Format("Stat_Explain_{0}", ToInt(stat))))
            << EnumName(stat);
    }
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Stat)) {
        EXPECT_TRUE(EnumTableOf(StatType{}).Has(row.id())) << row.id();
    }
    for (const MapType type : EnumValues<MapType>()) {
        EXPECT_TRUE(type == MapType::None || !MapHelper::GetMapIds(type).empty()) << EnumName(type);
    }
    // A text names a tower's or a currency's picture by its number, so no number may be both.
    for (const ChartRow& tower : ChartManager::GetChart(Chart::Chart_Tower)) {
        EXPECT_FALSE(ChartManager::IsIDExist(Chart::Chart_Reward, tower.id())) << tower.id();
    }
    // The dungeon screens show a boss by its portrait and explain its ability.
    for (const ChartRow& monster : ChartManager::GetChart(Chart::Chart_Mon)) {
        if (monster.Int("IsBoss") == 1) {
            EXPECT_TRUE(Sprite::Exists(monster.Text("Prefab"))) << monster.id();
        }
        if (const int ability = monster.Int("AbilityID")) {
            EXPECT_TRUE(Lan::Has(Format("Boss_Ability_{0}", ability))) << monster.id();
        }
    }
    for (int grade = 0; grade < 8; ++grade) {
        EXPECT_TRUE(ChartManager::IsIDExist(Chart::Chart_Grade, grade)) << grade;
        EXPECT_TRUE(Sprite::Exists(ItemDisplay::GetItemGradeSprite(ItemGrade{grade}))) << grade;
    }
}

// The shop's own rules: a store sells each product under one name, a product's id is never mistaken for a
// reward type, every Legend hero has the package that its first arrival offers, and each box has a price at
// each level.
TEST_F(Content, TheShopAndItsBoxesKeepTheirRules) {
    std::set<std::string> storeNames;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Shop)) {
        // A mailed product is named by its id, which a reward type's number would shadow. A box is both.
        if (!row.Text("pID").empty()) {
            EXPECT_TRUE(storeNames.insert(row.Text("pID")).second) << row.Text("pID");
            EXPECT_FALSE(ChartManager::IsIDExist(Chart::Chart_Reward, row.id())) << row.id();
        }
    }
    for (const UnitType hero : HeroHelper::GetGradeHeroes(HeroGrade::Legend)) {
        EXPECT_NE(ShopHelper::GetShopID(PackageType::HeroL, ToInt(hero)), ShopID::None) << EnumName(hero);
    }
    for (const ShopID box : {ShopID::Box_Item, ShopID::Box_Tower, ShopID::Box_Pet}) {
        const int levels = ChartManager::GetDataInt(Chart::Chart_BoxPer, box, "MaxLv");
        EXPECT_EQ(ChartManager::GetIntList(Chart::Chart_Shop, box, "Price").size(),
                  static_cast<size_t>(levels));
        for (int level = 1; level <= levels; ++level) {
            EXPECT_FALSE(ChartManager::GetData(Chart::Chart_BoxPer, box, Format("Lv_{0}", level)).empty());
        }
    }
    EXPECT_LE(ChartManager::GetDataInt(Chart::Chart_BoxPer, ShopID::Box_Item, "MaxLv"), 19);
    for (int extra = 1; extra <= 5; ++extra) {
        EXPECT_TRUE(ChartManager::IsKeyExist(Chart::Chart_Item, ToInt(ItemType::Sword),
                                             Format("ExtraStat_{0}", extra)));
    }
}

// The columns that name a text by its key. The shop's names are left out: a goblin pack composes its own.
TEST_F(Content, EveryNamedTextIsInTheLanguageTables) {
    const std::pair<Chart, std::vector<std::string_view>> columns[] = {
        {Chart::Chart_Buff, {"Explain"}},
        {Chart::Chart_Hero, {"Name", "Explain"}},
        {Chart::Chart_Housing, {"Name"}},
        {Chart::Chart_InShop, {"Name", "Explain"}},
        {Chart::Chart_Item, {"Name", "Explain"}},
        {Chart::Chart_MapManager, {"Name", "Explain"}},
        {Chart::Chart_Pet, {"Name"}},
        {Chart::Chart_Relics, {"Name"}},
        {Chart::Chart_Reward, {"Name", "Explain"}},
        {Chart::Chart_Rune, {"Name"}},
        {Chart::Chart_Tower, {"Name", "Explain"}},
    };
    for (const auto& [chart, names] : columns) {
        for (const ChartRow& row : ChartManager::GetChart(chart)) {
            for (const std::string_view column : names) {
                const std::string& key = row.Text(column);
                EXPECT_TRUE(key.empty() || Lan::Has(key)) << EnumName(chart) << " " << row.id() << " " << key;
            }
        }
    }
}

// Every column that names a picture or a template finds it. A relic is pictured per piece and a rune per
// grade.
TEST_F(Content, EveryNamedPictureAndTemplateExists) {
    for (const Chart chart : EnumValues<Chart>()) {
        // The sheets hold only numbers, and the language tables only texts.
        if (IsSheet(chart) || chart == Chart::Chart_Language || chart == Chart::Chart_Language2 ||
            chart == Chart::Chart_Relics || chart == Chart::Chart_Rune) {
            continue;
        }
        for (const ChartRow& row : ChartManager::GetChart(chart)) {
            for (const std::string_view column : {"Resource", "Image", "Icon", "Edge"}) {
                if (row.Has(column) && !row.Text(column).empty()) {
                    EXPECT_TRUE(Sprite::Exists(row.Text(column)))
                        << EnumName(chart) << " " << row.id() << " " << column;
                }
            }
        }
    }
    // The maps are checked with their fields. The shop's package cards come with the shop's screens, not
    // built yet.
    for (const Chart chart : {Chart::Chart_Item, Chart::Chart_Mon, Chart::Chart_Skin}) {
        for (const ChartRow& row : ChartManager::GetChart(chart)) {
            for (const std::string_view prefab : Split(row.Text("Prefab"), '/')) {
                EXPECT_TRUE(prefab.empty() || Templates::Exists(prefab))
                    << EnumName(chart) << " " << row.id();
            }
        }
    }
    for (const ChartRow& relic : ChartManager::GetChart(Chart::Chart_Relics)) {
        for (int piece = 0; piece < RelicsData::Relics::PIECES; ++piece) {
            EXPECT_TRUE(Sprite::Exists(RelicsDisplay::GetRelicsSprite(RelicsType{relic.id()}, piece)))
                << relic.id();
        }
    }
    for (const ChartRow& rune : ChartManager::GetChart(Chart::Chart_Rune)) {
        for (int grade = 0; grade < 8; ++grade) {
            EXPECT_TRUE(Sprite::Exists(RelicsDisplay::GetRuneSprite(RuneType{rune.id()}, RelicsGrade{grade})))
                << rune.id();
        }
    }
}

// What a translation must carry over from the English: the same placeholders and the same markup.
std::multiset<std::string> CarriedOver(const std::string& text) {
    static const std::regex token(R"(\{\d+(:[^}]*)?\}|<[^>]*>)");
    std::multiset<std::string> tokens;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), token); match != std::sregex_iterator();
         ++match) {
        tokens.insert(match->str());
    }
    return tokens;
}

// A text that is left empty in one language would show its English there instead.
TEST_F(Content, EveryTextIsInEveryLanguageWithThePlaceholdersAndMarkupOfTheEnglish) {
    const LanguageTable table = CSVReader::ReadLanguage(Lan::TableNames());
    std::vector<std::string> mismatches;
    std::vector<std::string> untranslated;
    for (const auto& [key, texts] : table) {
        const auto english = texts.find("English");
        ASSERT_NE(english, texts.end()) << key;
        EXPECT_FALSE(english->second.empty()) << key;
        EXPECT_EQ(texts.size(), 11u) << key;
        const std::multiset<std::string> wanted = CarriedOver(english->second);
        for (const auto& [language, text] : texts) {
            if (text.empty()) {
                untranslated.push_back(fmt::format("{} in {}", key, language));
            } else if (CarriedOver(text) != wanted) {
                mismatches.push_back(fmt::format("{} in {}: {}", key, language, text));
            }
        }
    }
    EXPECT_THAT(mismatches, IsEmpty());
    EXPECT_THAT(untranslated, IsEmpty());
    EXPECT_GT(table.size(), 1000u);
}

// Digits of these texts are coloured, so a tag that holds a digit would be broken by it. An item's
// explanation is shown as it is, so it has no placeholder.
TEST_F(Content, TextsWhoseDigitsAreColouredHoldNoDigitInATag) {
    const LanguageTable table = CSVReader::ReadLanguage(Lan::TableNames());
    std::set<std::string> keys;
    for (const Chart chart : {Chart::Chart_Tower, Chart::Chart_Hero, Chart::Chart_Item, Chart::Chart_Buff}) {
        for (const ChartRow& row : ChartManager::GetChart(chart)) {
            keys.insert(row.Text("Explain"));
        }
    }
    for (const auto& [key, texts] : table) {
        if (key.starts_with("Stat_Explain_") || key.starts_with("AutoChess_Ex")) {
            keys.insert(key);
        }
    }
    static const std::regex digitInTag(R"(<[^>]*\d[^>]*>)");
    for (const std::string& key : keys) {
        const auto found = table.find(key);
        if (found == table.end()) {
            continue;
        }
        for (const auto& [language, text] : found->second) {
            EXPECT_FALSE(std::regex_search(text, digitInTag)) << key << " in " << language << ": " << text;
        }
    }
    for (const ChartRow& item : ChartManager::GetChart(Chart::Chart_Item)) {
        EXPECT_EQ(Lan::Get(item.Text("Explain")).find('{'), std::string::npos) << item.id();
    }
}

// Where a reward table keeps its lists: each row holds one list, in the columns of that name, numbered or
// not.
struct RewardColumns {
    Chart chart;
    std::string_view column;
    // Only package cards, the bingo shop and the roulette's milestones ask which reward is wanted.
    bool asksForChoices;
};

constexpr RewardColumns kRewardTables[] = {
    {Chart::Chart_Shop, "Reward", true},        {Chart::Chart_ContentsReward, "Reward", false},
    {Chart::Chart_MapManager, "Reward", false}, {Chart::Chart_Quest, "Reward", false},
    {Chart::Chart_Pass, "Reward", false},       {Chart::Chart_Pass, "BP_Reward", false},
    {Chart::Chart_Pass, "DP_Reward", false},    {Chart::Chart_Bingo, "Reward", true},
    {Chart::Chart_Roulette, "Reward", true},    {Chart::Chart_Board, "Reward", false},
    {Chart::Chart_Housing, "Reward", false},
};

std::vector<Reward> RewardsOf(const ChartRow& row, std::string_view column) {
    std::vector<std::string> cells;
    if (row.Has(column)) {
        cells.push_back(row.Text(column));
    }
    for (int i = 1; row.Has(Format("{0}_{1}", column, i)); ++i) {
        cells.push_back(row.Text(Format("{0}_{1}", column, i)));
    }
    std::vector<Reward> rewards;
    for (const std::string& cell : cells) {
        if (!cell.empty()) {
            rewards.push_back(Reward::GetReward(cell));
            // Without its fifth part, an item twenty levels up would come at the account's level minus one.
            EXPECT_TRUE(rewards.back().rewardType != RewardType::ItemLv20 || Split(cell, '/').size() >= 5)
                << cell;
        }
    }
    return rewards;
}

const std::set<RewardType>& ChoiceKinds() {
    using enum RewardType;
    static const std::set kinds{SelectItem, SelectItemLv20, SelectHero, SelectTower, SelectRelics};
    return kinds;
}

// Every reward that a table hands out is of a kind that the grant turns into property, and comes out of
// the real grant as something to show; random kinds find something to draw.
TEST_F(Content, EveryRewardOfEveryTableCanBeGrantedAndShown) {
    using enum RewardType;
    const std::set<RewardType> neverGranted{RandPieceRelics, SelectPet, SelectHouse};
    int lists = 0;
    for (const auto& [chart, column, asksForChoices] : kRewardTables) {
        for (const ChartRow& row : ChartManager::GetChart(chart)) {
            // An achievement pays diamonds by its level, counted in its reward cells.
            if (chart == Chart::Chart_Quest && row.Int("Kind") == ToInt(QuestSort::Achievement)) {
                continue;
            }
            SCOPED_TRACE(Format("{0} {1} {2}", EnumName(chart), row.id(), column));
            const std::vector<Reward> rewards = RewardsOf(row, column);
            lists += rewards.empty() ? 0 : 1;
            std::map<RewardType, int> choices;
            std::vector<Reward> granted;
            for (const Reward& reward : rewards) {
                ExpectShowable(reward);
                EXPECT_FALSE(neverGranted.contains(reward.rewardType)) << EnumName(reward.rewardType);
                EXPECT_TRUE(ChartManager::IsIDExist(Chart::Chart_Reward, ToInt(reward.rewardType)));
                EXPECT_GT(reward.count, 0);
                switch (reward.rewardType) {
                case SelectItem:
                case SelectItemLv20:
                    ++choices[SelectItem];
                    break;
                case SelectHero:
                case SelectRelics:
                case SelectTower:
                    ++choices[reward.rewardType];
                    break;
                default:
                    // What is chosen is granted from the stored choice; everything else here.
                    granted.push_back(reward);
                }
            }
            EXPECT_TRUE(asksForChoices || choices.empty()) << "nobody asks for the choice";
            try {
                std::ranges::for_each(API::GetRewards(granted), ExpectShowable);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
            for (const auto& [type, count] : choices) {
                EXPECT_TRUE(type == SelectTower || count == 1) << "only the first is asked for";
            }
        }
    }
    EXPECT_GT(lists, 500);
}

// A random or chosen reward is pictured by its kind and grade, and a random one draws something, whichever
// grade a table gives it.
TEST_F(Content, EveryGradeOfEveryRandomRewardHasItsPictureAndSomethingToDraw) {
    using enum RewardType;
    constexpr int kGrades = 8;
    constexpr int kUnitGrades = 3;
    for (const auto& [type, grades] : {std::pair{RandItem, kGrades},
                                       {SelectItem, kGrades},
                                       {RandItemLv20, kGrades},
                                       {SelectItemLv20, kGrades},
                                       {RandHero, kUnitGrades},
                                       {SelectHero, kUnitGrades},
                                       {RandTower, kUnitGrades},
                                       {SelectTower, kUnitGrades},
                                       {RandPet, kGrades},
                                       {RandHouse, kGrades},
                                       {RandRelics, kGrades},
                                       {SelectRelics, kGrades}}) {
        for (int grade = 0; grade < grades; ++grade) {
            const Reward reward = Reward::GetReward(type, 1, grade);
            ExpectShowable(reward);
            if (!ChoiceKinds().contains(type)) {
                const std::vector<Reward> drawn = API::GetRewards({reward});
                EXPECT_FALSE(drawn.empty()) << EnumName(type) << " " << grade;
                std::ranges::for_each(drawn, ExpectShowable);
            }
        }
    }
    for (const ItemSort sort : EnumValues<ItemSort>()) {
        for (int grade = 0; grade < kGrades; ++grade) {
            const Reward reward = Reward::GetReward(RandItemSort, 1, grade, ToInt(sort));
            ExpectShowable(reward);
            EXPECT_EQ(API::GetRewards({reward}).size(), 1u) << grade << " " << EnumName(sort);
        }
    }
}

// Every map that drops items finds one of each sort at each grade that it can drop.
TEST_F(Content, EveryItemDropFindsItsCandidates) {
    for (const ChartRow& map : ChartManager::GetChart(Chart::Chart_MapManager)) {
        if (map.Text("ItemDrop").empty()) {
            continue;
        }
        SCOPED_TRACE(map.id());
        // An endless mode names the odds column of the balance table instead.
        const std::string& odds = map.Text("ItemGrade");
        const std::vector<float> grades =
            ChartManager::IsIDExist(Chart::Chart_MapBalance, 0) &&
                    ChartManager::IsKeyExist(Chart::Chart_MapBalance, 0, odds)
                ? ChartManager::GetFloatList(Chart::Chart_MapBalance,
                                             ChartManager::GetChartMaxParserID(Chart::Chart_MapBalance), odds)
                : map.FloatList("ItemGrade");
        for (int grade = 0; grade < static_cast<int>(grades.size()); ++grade) {
            if (grades[grade] <= 0) {
                continue;
            }
            for (const ItemSort sort : EnumValues<ItemSort>()) {
                EXPECT_NE(ItemHelper::GetMapRandDrop(map.id(), ItemGrade{grade}, sort), ItemType::None)
                    << grade << " " << EnumName(sort);
            }
        }
    }
}

}  // namespace
}  // namespace game
