/*
 * Gives a reward its icon, name, tag and explanation. Each of the four switches on rewardType,
 * which also decides what id and id2 mean: id is a grade for graded boxes but a unit or skin
 * number for heroes, towers and skins. Concrete rewards go on to the display class of their kind,
 * graded boxes take their sprite from a table, and the rest fall back on the type's row in
 * Chart_Reward. A new reward type is taken silently by the four defaults, so check them all when
 * adding one.
 */
#include "game/display/reward_display.h"
#include "game/display/map_display.h"
#include "game/display/ui_texts.h"
#include "game/player/house_data.h"
#include "game/player/pet_data.h"

#include "game/catalogue/house_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/relics_helper.h"
#include "game/display/hero_display.h"
#include "game/display/house_display.h"
#include "game/display/item_display.h"
#include "game/display/pet_display.h"
#include "game/display/relics_display.h"
#include "game/display/stat_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/player/item_data.h"
#include "game/player/reward.h"

namespace game {
namespace {

// Item dungeons are numbered from here, and their boxes' sprites from 0.
constexpr int kFirstItemDungeon = 300;

std::string SkinHeroName(int skinID) {
    // Goes from the skin to its hero through the HeroID column, then to that hero's name.
    return HeroDisplay::GetHeroName(UnitType{ChartManager::GetDataInt(Chart::Chart_Skin, skinID, "HeroID")});
}

std::string SkinExplain(int skinID) {
    const int stat = ChartManager::GetDataInt(Chart::Chart_Skin, skinID, "Stat");
    // The hero's name is coloured before it fills the text; the stat follows after a blank line
    // and a dash.
    return Lan::Format("Str_SkinExplain", Colored(SkinHeroName(skinID), "#FF7F50")) + "\n\n-" +
           Lan::Get(Format("OutGame_Stat_{0}", stat));
}

std::string RelicsExplain(RelicsType type) {
    const RelicsHelper::SetValue bonus = RelicsHelper::GetSetValue(type);
    const auto line = [&](int worn) {
        return UiTexts::ConvertDigitToColor(
            Lan::Format("Str_RelicsInfo", worn, StatDisplay::GetStatExplain(bonus.stat, bonus.For(worn))));
    };
    // The set bonus is explained for two and for four worn pieces, each line with its own value
    // from bonus.For.
    return line(2) + "\n\n" + line(4);
}

// Items, pets, houses and relics share their eight grades.
std::string ColoredGrade(int grade) {
    // A number that is no grade gives an empty name and colour here.
    return Colored(ItemDisplay::GetItemGradeName(ItemGrade{grade}),
                   ItemDisplay::GetItemGradeColorString(ItemGrade{grade}));
}

std::string ColoredHeroGrade(HeroGrade grade) {
    return Colored(HeroDisplay::GetHeroGradeName(grade), HeroDisplay::GetHeroGradeColorString(grade));
}

std::string ColoredTowerGrade(TowerGrade grade) {
    return Colored(TowerDisplay::GetTowerGradeName(grade), TowerDisplay::GetGradeColorString(grade));
}

// The sprite name of a box that comes in grades, with {0} for the grade counted from 1.
std::optional<std::string_view> GradedBoxSprite(RewardType type) {
    using enum RewardType;
    // Built on the first call and kept. The views point at literals, so returning them is fine
    // after the call ends.
    static const std::map<RewardType, std::string_view> sprites{
        {RandItem, "RandomItem_R_{0}"},         {SelectItem, "RandomItem_SR_{0}"},
        {RandItemLv20, "Up_RandomItem_R_{0}"},  {SelectItemLv20, "Up_RandomItem_SR_{0}"},
        {RandHero, "RandomHero_{0}_R"},         {SelectHero, "RandomHero_{0}_S"},
        {RandTower, "RandomTower_{0}_R"},       {SelectTower, "RandomTower_{0}_S"},
        {RandPet, "RandomPet_{0}_R"},           {SelectPet, "RandomPet_{0}_S"},
        {RandHouse, "RandomHouse_{0}_R"},       {SelectHouse, "RandomHouse_{0}_S"},
        {RandRelics, "RandomRelics_All_{0}_R"}, {SelectRelics, "RandomRelics_All_{0}_S"},
    };
    // A type missing from the map gives nullopt, which sends GetIcon to the chart's sprite.
    const auto found = sprites.find(type);
    return found == sprites.end() ? std::nullopt : std::optional(found->second);
}

std::string_view HouseTagKey(HouseType type) {
    // A sort other than these two reads as a background.
    switch (HouseHelper::GetSort(type)) {
    case HouseSort::Structure:
        return "Str_Structure";
    case HouseSort::Consumable:
        return "Str_Consumable";
    default:
        return "Str_Bg";
    }
}

std::string_view TagKey(const Reward& reward) {
    // A type without a case here reads as Str_Etc.
    switch (reward.rewardType) {
        using enum RewardType;
    case Gold:
    case Dia:
        return "Str_Cost";
    case RandItem:
    case Item:
    case SelectItem:
    case RandItemLv20:
    case SelectItemLv20:
    case ItemLv20:
    case RandItemDungeon:
        return "Str_Item";
    case RandHero:
    case Hero:
    case SelectHero:
    case RandomSkin:
        return "Str_Hero";
    case RandTower:
    case Tower:
    case SelectTower:
        return "Str_Tower";
    case RandPet:
    case Pet:
    case SelectPet:
        return "Str_Pet";
    case RandRelics:
    case RandPieceRelics:
    case Relics:
    case SelectRelics:
        return "Str_Relics";
    case Skin:
        return "Str_Skin";
    // A house box has a grade in its id, not a house, so its sort can't be looked up as it is for
    // House below.
    case RandHouse:
    case SelectHouse:
        return "Str_Structure";
    case House:
        return HouseTagKey(HouseType{reward.id});
    default:
        return "Str_Etc";
    }
}

}  // namespace

std::string RewardDisplay::GetIcon(const Reward& reward) {
    switch (reward.rewardType) {
        using enum RewardType;
    case Item:
    case ItemLv20:
        return ItemDisplay::GetItemIcon(reward.item().t);
    case RandPieceRelics:
        // With id2 1 and id 2 this gives RandomRelics_B_3_R: the piece's letter, then the grade
        // counted from 1.
        return Format("RandomRelics_{0}_{1}_R", RelicsDisplay::GetPieceName(reward.id2), reward.id + 1);
    case RandItemSort:
        // With id2 2 and id 0 this gives RandomItem_2_1: the sort's number as it is, then the
        // grade counted from 1.
        return Format("RandomItem_{0}_{1}", reward.id2, reward.id + 1);
    case RandItemDungeon:
        // With id2 303 and id 4 this gives RandomItem_R_R3_5, so an id2 below the first dungeon
        // would put a negative number in the name.
        return Format("RandomItem_R_R{0}_{1}", reward.id2 - kFirstItemDungeon, reward.id + 1);
    case Tower:
        return TowerDisplay::GetTowerRewardIcon(UnitType{reward.id});
    case Hero:
        return HeroDisplay::GetHeroRewardIcon(UnitType{reward.id});
    case Skin:
        // The hero matters for skin 0 alone, so an empty unit type is enough for any other skin.
        return HeroDisplay::GetHeroIcon(UnitType{}, reward.id);
    case Pet:
        return PetDisplay::GetIcon(UnitType{reward.id});
    case House:
        return HouseDisplay::GetIcon(HouseType{reward.id});
    case Relics:
        // A relic is shown by its rune and grade, not by its set or piece.
        return RelicsDisplay::GetRuneSprite(reward.relics().r, reward.relics().g);
    case Joke:
        // Borrows the icon of an item box of grade God. The call goes one level deep, since
        // RandItem has no case here and ends in the default.
        return RewardDisplay::GetIcon(Reward::GetReward(RandItem, 1, ToInt(ItemGrade::God)));
    default: {
        // The box table is tried first: RandHero with id 0 gives RandomHero_1_R. A type outside it
        // uses its chart sprite, with id left out.
        const std::optional<std::string_view> box = GradedBoxSprite(reward.rewardType);
        return box ? Format(*box, reward.id + 1) : RewardDisplay::GetRewardIcon(reward.rewardType);
    }
    }
}

std::string RewardDisplay::GetName(const Reward& reward) {
    switch (reward.rewardType) {
        using enum RewardType;
    case Item:
    case ItemLv20:
        return ItemDisplay::GetName(reward.item().t, reward.item().g);
    case RandItemSort:
        // The type's name serves as a pattern here, filled with the sort's name.
        return Format(RewardDisplay::GetRewardName(reward.rewardType),
                      ItemDisplay::GetItemSortName(ItemSort{reward.id2}));
    case Tower:
        return TowerDisplay::GetTowerName(UnitType{reward.id});
    case Hero:
        return HeroDisplay::GetHeroName(UnitType{reward.id});
    case Skin:
        return Lan::Format("Str_SkinName", SkinHeroName(reward.id));
    case Pet:
        // The name includes the grade, so it takes the pet's record and not just the id.
        return PetDisplay::GetName(reward.pet().t, reward.pet().g);
    case House:
        return HouseDisplay::GetName(reward.house().t, reward.house().g);
    case Relics:
        return RelicsDisplay::GetName(reward.relics());
    case Joke:
        return Lan::Get("Str_Gift");
    default:
        return RewardDisplay::GetRewardName(reward.rewardType);
    }
}

std::string RewardDisplay::GetTag(const Reward& reward) {
    return Lan::Get(TagKey(reward));
}

std::string RewardDisplay::GetExplain(const Reward& reward) {
    // Fills the type's own explanation with the given values, in the order of its placeholders.
    const auto filled = [&reward](const auto&... values) {
        return Format(RewardDisplay::GetRewardExplain(reward.rewardType), values...);
    };
    switch (reward.rewardType) {
        using enum RewardType;
    // In these boxes id is one of the eight shared grades; heroes and towers have their own scale
    // and are handled apart below.
    case RandItem:
    case SelectItem:
    case RandItemLv20:
    case SelectItemLv20:
    case RandPet:
    case SelectPet:
    case RandHouse:
    case SelectHouse:
    case RandRelics:
    case SelectRelics:
        return filled(ColoredGrade(reward.id));
    case RandHero:
    case SelectHero:
        return filled(ColoredHeroGrade(HeroGrade{reward.id}));
    case RandTower:
    case SelectTower:
        return filled(ColoredTowerGrade(TowerGrade{reward.id}));
    case RandPieceRelics:
        return filled(ColoredGrade(reward.id), RelicsDisplay::GetPieceName(reward.id2));
    case RandItemSort:
        return filled(ColoredGrade(reward.id),
                      Colored(ItemDisplay::GetItemSortName(ItemSort{reward.id2}), "#FFA500"));
    case RandItemDungeon:
        // For a dungeon box id2 is also the map's id, so the same number that picks the sprite
        // finds the map's name.
        return filled(ColoredGrade(reward.id), MapDisplay::GetName(reward.id2));
    case Item:
    case ItemLv20:
        return ItemDisplay::GetItemExplain(reward.item().t);
    case Tower:
        return TowerDisplay::GetTowerExplain(UnitType{reward.id});
    case Hero:
        return HeroDisplay::GetHeroExplain(UnitType{reward.id});
    case Skin:
        return SkinExplain(reward.id);
    case Pet:
        return PetDisplay::GetExplain(UnitType{reward.id});
    case House:
        return HouseDisplay::GetExplain(HouseType{reward.id});
    case Relics:
        // Explains the set as a whole, so the type in id is enough and the relic's own level and
        // abilities are left out.
        return RelicsExplain(RelicsType{reward.id});
    case Joke:
        return "-";
    default:
        return RewardDisplay::GetRewardExplain(reward.rewardType);
    }
}

std::string RewardDisplay::GetRewardIcon(RewardType type) {
    // Find gives null for a type without a row, and BlueMoon then stands in as the sprite.
    const ChartRow* row = ChartManager::GetChart(Chart::Chart_Reward).Find(type);
    return row ? row->Text("Resource") : "BlueMoon";
}

std::string RewardDisplay::GetRewardName(RewardType type) {
    return Lan::Get(ChartManager::GetData(Chart::Chart_Reward, type, "Name"));
}

std::string RewardDisplay::GetRewardExplain(RewardType type) {
    return Lan::Get(ChartManager::GetData(Chart::Chart_Reward, type, "Explain"));
}

}  // namespace game
