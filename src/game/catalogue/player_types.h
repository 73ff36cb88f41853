#pragma once

#include <utility>
#include <vector>

#include "engine/core/enum.h"

// The enumerations of the player's record. Their numbers are stored in saved records and written in chart
// cells, so none may ever change.

namespace game {

class Fields;

// Other folders' enumerations that records hold.
enum class ItemAcquisition : int;
enum class ItemGrade : int;
enum class ItemSort : int;
enum class ItemType : int;
enum class MapType : int;
enum class RewardType : int;
enum class ShopID : int;
enum class StatType : int;
enum class SystemLanguage : int;
enum class UnitType : int;

// A stat with its numbers, as charts give them for pets, houses and heroes' abilities.
using StatValues = std::pair<StatType, std::vector<float>>;

// Use counters that start again each day, unless noted.
enum class TimerType {
    Ticket = 0,  // the refill clock of tickets
    AD_Dia = 1,
    AD_Gold = 2,
    AD_Ticket = 3,
    EventShopAD = 4,
    BingoMission = 5,
    Sotang = 6,  // the refill clock of sweep charges
    FirstBuy = 7,
    RouletteMission = 8,
    BoardMission = 9,
    Dungeon_Gold_1 = 11,
    Dungeon_Exp_1 = 12,
    Dungeon_Gold_2 = 13,
    ItemBox_AD = 14,
    TowerBox_AD = 15,
    PetBox_AD = 16,
    Goblin_Daily = 17,
    Goblin_Weekly = 18,   // weekly
    Goblin_Monthly = 19,  // monthly
    SkinAbility_4 = 20,
    SeasonShopAD = 21,
    Exp2x = 22,         // when double account exp was last bought
    InviteFriend = 23,  // weekly
    Dungeon_Guild_1 = 24,
    Dungeon_Daily = 25,
    Dungeon_Guild_2 = 26,
    GuildBook = 26,  // the guest book shares the second guild dungeon's counter
};

// Lifetime counters.
enum class EtcType {
    Lamp = 1,
    LearnAbility = 2,
    Ads_Real = 3,
    Ads_Block = 4,
    NickChange = 5,
    FeedbackBonus = 6,
    InviteOtherFriend = 7,
    FirstPurchase = 8,
    Friend_Reward_1 = 11,
    Friend_Reward_2,
    Friend_Reward_3,
    Friend_Reward_4,
    Friend_Reward_5,
    Friend_Reward_6,
};

// What owning a skin adds outside battle.
enum class SkinStat {
    Ticket = 1,
    DailyShopReroll,
    ItemLvUp,
    RedCube,
    InGameReroll,
    DailyShopSale,
    GoldDungeonEnter,
    ExpDungeonEnter,
    DailyShopAddSlot,
    LightCube,
    SotangFast,
    PetCubeSelect,
    RelicsCubeSelect,
};

enum class HeroGrade { Normal, Rare, Legend };
enum class TowerGrade { Normal, Rare, Legend };
enum class PetGrade { Normal, Rare, Unique, Elite, Mystery, Epic, Legendary, God };
enum class HouseGrade { Normal, Rare, Unique, Elite, Mystery, Epic, Legendary, God };
enum class RelicsGrade { Normal, Rare, Unique, Elite, Mystery, Epic, Legendary, God };

// Any row of Chart_Housing; _301 is the camp's default background.
enum class HouseType { None = 0, _1 = 1, _201 = 201, _301 = 301 };
enum class HouseSort { Structure, Consumable, Bg };

enum class RelicsType { Gray = 1, Curse, Bone, White, Red };
// Any row of Chart_Rune.
enum class RuneType {};

// Orders and filters of the inventory lists.
enum class ItemInventorySort { Standard, ByGradeHigh, ByGradeLow, ByLevel, Max };
enum class ItemInventoryShow { Standard, AllItem, OnlyPossess, Max };
enum class HousingInventorySort { Nothing, ByGradeHigh, ByLevel, Max };
enum class PetInventorySort { Nothing, ByGradeHigh, ByLevel, Max };
enum class RelicsInventorySort { Nothing, ByGradeHigh, ByLevel, Max };

// A report of something the player did. It advances every quest whose "Mission" holds its number.
enum class MissionType {
    _0 = 0,      // daily login
    _1 = 1,      // monsters killed
    _2 = 2,      // normal stage won (its number)
    _3 = 3,      // tutorial stage won (its number)
    _4 = 4,      // ranking, special or guild dungeon played
    _5 = 5,      // any battle played
    _6 = 6,      // bosses killed
    _7 = 7,      // normal stage played
    _8 = 8,      // normal stage won
    _9 = 9,      // heretic dungeon played
    _10 = 10,    // abilities learned
    _20 = 20,    // towers drawn from boxes
    _21 = 21,    // item boxes opened
    _22 = 22,    // daily-shop purchase
    _23 = 23,    // Dia spent
    _24 = 24,    // tickets bought
    _25 = 25,    // daily shop refreshed by an ad
    _26 = 26,    // pets drawn from boxes
    _27 = 27,    // houses drawn from boxes
    _28 = 28,    // heroes drawn from boxes
    _30 = 30,    // items used up
    _31 = 31,    // item locked
    _32 = 32,    // item equipped
    _33 = 33,    // item obtained
    _34 = 34,    // items discarded
    _35 = 35,    // extra ability rerolled
    _36 = 36,    // stored item taken into use or inherited
    _40 = 40,    // tower put in the deck
    _50 = 50,    // hero level-up
    _51 = 51,    // account level reached (the level)
    _60 = 60,    // item obtained (its grade)
    _61 = 61,    // Epic item obtained
    _62 = 62,    // Elite item obtained
    _81 = 81,    // ads watched
    _82 = 82,    // package bought
    _83 = 83,    // skin obtained
    _84 = 84,    // lobby entered from the title
    _85 = 85,    // guild points donated
    _90 = 90,    // never reported
    _91 = 91,    // account linked
    _92 = 92,    // event currency obtained
    _101 = 101,  // co-op battle played
    _901 = 901,  // hero obtained
    // The rest count only for the featured hero.
    _902 = 902,  // level reached
    _904 = 904,  // normal stage won
    _905 = 905,  // Rank_4Way played
    _906 = 906,  // Rank_BossDeal played
    _907 = 907,  // Heretic_1 played
    _908 = 908,  // Gold_1 played
    _909 = 909,  // Exp_1 played
    _910 = 910,  // AutoChess played
    _911 = 911,  // normal stage played
    _912 = 912,  // co-op battle played
    _913 = 913,  // monsters killed
    _914 = 914,  // bosses killed
    _915 = 915,  // minutes played
};

// Any row of Chart_Quest.
enum class QuestType {};

// The list a quest belongs to. No list exists for HWeekly and Welcome.
enum class QuestSort {
    Daily,
    Weekly,
    Achievement,
    HWeekly,
    HNewGrowth,
    SeasonPass,
    Welcome,
    BingoMission,
    RouletteMission,
    BoardMission,
    GuideMission,
    Guild,
    Event2M,
};

// A hero's pass has the number of the hero's unit type. No pass exists for Hell.
enum class PassKind {
    NormalStage = 1,
    Season,
    Hell,
    Level,
    Event,
    Ad,
    Medusa,
    Penguin,
    Hero_102 = 102,
    Hero_103 = 103,
    Hero_104 = 104,
    Hero_106 = 106,
    Hero_107 = 107,
    Hero_108 = 108,
    Hero_109 = 109,
    Hero_110 = 110,
    Hero_112 = 112,
    Hero_114 = 114,
    Hero_115 = 115,
};

// A pass's free track and its two paid ones.
enum class PassSort { Normal, Battle, Dark };

// A kind of ranked play; each has one leaderboard per tier.
enum class RankType {
    Stage_Normal_1 = 0,
    Rank_4Way = 2,
    Rank_BossDeal,
    Multi_1,
    AutoChess,
    TopToBottom,
    Stage_Normal_All,
    Medusa,
    Ice,
    Daily,
    Guild_Lv = 100,
    Guild_Dungeon_1_Average,
    Guild_Dungeon_1_Max,
    Guild_Dungeon_2_Average,
};

// Leagues, best first. Guild boards have no leagues and use tier 0.
enum class RankTier {
    Challenger = 1,
    Master,
    Dia,
    Platinum,
    Gold,
    Silver,
    Bronze,
    Iron,
    Copper,
    Nickel,
    Chrome,
    Carbon,
    Amalgam,
    Tin,
    Titanium,
    Tungsten,
    Cobalt,
    Lithium,
    Iridium,
    Max,
};

// The lobby's tutorial steps and unlockable features.
ENGINE_ENUM(TutoType, None = 0, Inventory, Inventory_Item, ItemInfo_Equip, Inventory_Tower, TowerInfo_Equip,
            Lamp_Lobby, Lamp_Get, Lobby_Quest, Lobby_Attendance, First_Purchase, Inventory_Pet, PetInfo_Equip,
            Page_Camp, HouseInfo_Equip, Hero_Change, Skin, Guild, AdReward, DailyDungeon, Shop, Shop_Item_Key,
            Pass = 30, SeasonPass, BattlePass, Ability = 40, SeasonGrowth, Game = 60, PlayGame, Dungeon,
            Dungeon_Tuto, Dungeon_Rank_4Way, Dungeon_Rank_BossDeal, Dungeon_Rank, Dungeon_Special,
            Dungeon_Heretic_1, Dungeon_Heretic_2, Dungeon_Heretic_3, Dungeon_Sotang, Dungeon_Gold_1,
            Dungeon_Exp_1, Dungeon_Rank_AutoChess, Dungeon_Rank_TopToBottom, Dungeon_Heretic_4,
            Dungeon_Medusa, Dungeon_Penguin, InviteFriend = 80, Event = 90, GuideMission = 100);

// The settings of the battle's speed button.
enum class BattleSpeed { x05, x1, x2, x3 };

}  // namespace game
