#pragma once

#include "game/foundation/prelude.h"

namespace game {

// The reasons for a red dot. A hero's pass is 1000 plus the hero's number.
ENGINE_ENUM(TickerType, None = 0, Storage = 10, Hero_LvUp = 11, Post = 12, NewHero = 13, FirstBuy = 14,
            StagePass = 15, LvPass = 16, EventPass = 17, HeroPass = 18, NewHeroGrowthMission = 19,
            GuildMission = 20, AdReward = 21, MedusaPass = 22, PenguinPass = 23, Daily = 30, Weekly = 31,
            Achievement = 32, Attend_0 = 40, Attend_1 = 41, Growth = 51, SeasonGrowth = 52, NewStructure = 53,
            NewConsumable = 54, NewBg = 55, Relics = 60, NewTower = 101, NewItem = 102, NewPet = 103,
            Shop_Tower_Key = 201, Shop_Item_Key = 202, Shop_Pet_Key = 230, Goblin_Daily = 301,
            Goblin_Weekly = 302, Goblin_Monthly = 303, HeroPass_102 = 1102, HeroPass_103 = 1103,
            HeroPass_104 = 1104, HeroPass_106 = 1106, HeroPass_107 = 1107, HeroPass_108 = 1108,
            HeroPass_109 = 1109, HeroPass_110 = 1110, HeroPass_111 = 1111, HeroPass_112 = 1112,
            HeroPass_114 = 1114, HeroPass_115 = 1115, SeasonGrowthShopAD = 6000, SeasonPass = 7000,
            SeasonPassQuest = 7001, BingoMission = 7002, BingoExtraReward = 7003, RouletteMission = 7004,
            BoardMission = 7005, EventShopAd = 7006, Event2M = 7007);

}  // namespace game
