#pragma once

#include "game/foundation/prelude.h"

namespace game {

// The row ids of Chart_Shop. Most packages have no name here.
ENGINE_ENUM(ShopID, None = 0, Box_Item = 110, Box_Item_X = 111, Box_Tower = 120, Box_Pet = 130,
            Box_House = 131, Shop_Dia_AD = 2000, Shop_Dia_1 = 2001, Shop_Dia_2 = 2002, Shop_Dia_3 = 2003,
            Shop_Dia_4 = 2004, Shop_Dia_5 = 2005, Shop_Dia_6 = 2006, Shop_Ticket_AD = 2200,
            Shop_Ticket_1 = 2201, Shop_Ticket_2 = 2202, Shop_Ticket_3 = 2203, Pack_FireBlade = 10001,
            Pack_BlackCat = 10002, Hero_Legend_108 = 20001, New_Hero_31011 = 31011, New_Hero_31012 = 31012,
            New_Hero_31013 = 31013, New_Hero_31014 = 31014, New_Hero_1 = 31065, New_Hero_2 = 31066,
            New_Hero_3 = 31067, New_Hero_4 = 31068, NoAds = 82001, NoAds2 = 82002, NoAds3 = 82003,
            AddSpeed = 83001, Exp2x = 83002, DailyShop_UnLock_1 = 84001, DailyShop_UnLock_2 = 84002,
            DailyShop_UnLock_3 = 84003, Pass_Hero_102 = 84102, Pass_Hero_103 = 84103, Pass_Hero_104 = 84104,
            Pass_Hero_106 = 84106, Pass_Hero_107 = 84107, Pass_Hero_108 = 84108, Pass_Hero_109 = 84109,
            Pass_Hero_110 = 84110, Pass_Hero_112 = 84112, Pass_Hero_114 = 84114, Pass_Hero_115 = 84115,
            SeasonPass_1 = 85001, SeasonPass_2 = 85002, Pass_NormalStage = 85111, Pass_AccountLv = 85121,
            Pass_Event = 85122, Pass_Medusa = 85123, Pass_Penguin = 85124, FirstBuy = 86001,
            PetInventory = 87001, ConsumableInventory = 87002, Pack_Event_AD = 96010,
            Pack_SeasonGrowthAD = 97000, Pack_SeasonGrowth = 97001);

// The kinds of package that are looked up by rule; an "L" package follows a new Legend.
ENGINE_ENUM(PackageType, TowerL = 1, TowerLv = 2, Goblin = 3, Skin = 7, HeroL = 8, HeroLv = 9, HeroPass = 10,
            Event = 16, SeasonGrowth = 17, HeroSelect = 18, TowerSelect = 19, Map_Stage = 24, Map_Rank_1 = 25,
            Map_Rank_2 = 26, Map_Rank_3 = 27);

// What a rewarded video is watched for.
ENGINE_ENUM(AdType, Buff_Reroll = 3001, Reward_Stage = 3002, Speed = 3003, Dia = 3201, Ticket = 3202,
            ResetDailyShop = 3203, BuyDailyShop = 3204, SeasonGrowth = 3299, EventShop = 3300,
            BingoMission = 3301, RouletteMission = 3302, BoardMission = 3303, Dungeon_Gold = 3303,
            Dungeon_Exp = 3304, ItemBox = 3305, TowerBox = 3306, PetBox = 3307, Goblin_Daily = 3308,
            Goblin_Weekly = 3309, Goblin_Monthly = 3310);

}  // namespace game
