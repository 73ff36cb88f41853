#pragma once

#include "game/foundation/prelude.h"

namespace game {

// Every table in data/, named like its file. Where two names share a value, the first names the file.
ENGINE_ENUM(Chart, Chart_Hero = 1, Chart_Mon = 2, Chart_InShop = 3, Chart_Buff = 4, Chart_ClientData = 5,
            Chart_Tower = 6, Chart_Item = 7, Chart_Lv = 8, Chart_Grade = 9, Chart_AbilityPage = 10,
            Chart_BoxPer = 11, Chart_Shop = 12, Chart_Reward = 13, Chart_Quest = 14, Chart_DailyShop = 15,
            Chart_ContentsReward = 16, Chart_Pass = 17, Chart_Pet = 18, Chart_PetGrade = 19, Chart_Stat = 20,
            Chart_Housing = 21, Chart_HousingGrade = 22, Chart_Skin = 23, Chart_SeasonGrowth = 24,
            Chart_Relics = 25, Chart_Rune = 26, Chart_RelicsGrade = 27, Chart_GuildShop = 28,
            Chart_MapManager = 80, Chart_MapBalance = 81, Tuto_1 = 91, Tuto_2 = 92, Tuto_3 = 93, Stage_1 = 94,
            Normal_1 = 101, Normal_2 = 102, Normal_3 = 102, Normal_4 = 103, Normal_5 = 103, Normal_6 = 106,
            Normal_7 = 107, Normal_8 = 108, Normal_9 = 109, Normal_10 = 110, Normal_11 = 111, Normal_12 = 112,
            Normal_13 = 113, Normal_14 = 114, Normal_15 = 115, Normal_16 = 116, Normal_17 = 117,
            Normal_18 = 118, Normal_19 = 119, Normal_20 = 120, Normal_21 = 121, Normal_22 = 122,
            Normal_23 = 123, Normal_24 = 124, Normal_25 = 125, Normal_26 = 126, Normal_27 = 127,
            Normal_28 = 128, Normal_29 = 129, Normal_30 = 130, Rank_4Way = 301, Rank_BossDeal = 302,
            Map_Auto = 303, Map_304 = 304, Map_305 = 305, Map_306 = 306, Normal_351 = 351, Normal_361 = 361,
            Normal_371 = 371, Normal_381 = 381, Normal_391 = 391, Map_401 = 401, Map_402 = 402, Map_403 = 403,
            Map_404 = 404, Map_Guild_1 = 451, Map_Guild_2_1 = 4521, Map_Guild_2_2 = 4522,
            Map_Guild_2_3 = 4523, Map_Guild_2_4 = 4524, Map_Daily_1 = 461, Map_Daily_2 = 462,
            Map_Daily_3 = 463, Map_Daily_4 = 464, Map_Daily_5 = 465, Map_501 = 501, Map_502 = 502,
            Chart_AbilityID = 1000, Chart_AbilityType = 1001, Chart_AbilityLevel = 1002, Chart_Bingo = 30000,
            Chart_Roulette = 30001, Chart_Board = 30002, Chart_Language = 90000, Chart_Language2 = 90001);

}  // namespace game
