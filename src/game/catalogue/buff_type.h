#pragma once

#include "engine/core/enum.h"

namespace game {

// The buff cards, by their row in Chart_Buff. A tower's own cards are its unit type x 100 + n.
// clang-format off
ENGINE_ENUM(BuffType,
    None = 0,
    Tower_1 = 1, Tower_2 = 2, Tower_3 = 3, Tower_4 = 4, Tower_5 = 5, Tower_1_Att = 106, Tower_2_Att = 107,
    Tower_3_Att = 108, Tower_4_Att = 109, Tower_5_Att = 110, Tower_6_Att = 111, Tower_7_Att = 112,
    Tower_8_Att = 113, Tower_9_Att = 114, Tower_10_Att = 115, Tower_11_Att = 116, Tower_12_Att = 117,
    Tower_13_Att = 118, Tower_14_Att = 119, Tower_15_Att = 120, ExpDrop = 201, CoinDrop = 202,
    CoinTimerReduce = 203, HeroAttPerUp = 204, HeroHpPerUp = 205, TowerBreaker = 206,
    WeaponProjectTileUp = 207, ClawProjectTileUp = 208,
    Tower_1_Slow = 60101, Tower_1_Range = 60103, Tower_2_ProjectTile = 60201, Tower_2_AspdUp = 60202,
    Tower_2_Splash = 60204, Tower_3_Slow = 60302, Tower_4_Longer = 60401, Tower_4_KnockBack = 60403,
    Tower_5_DoubleAttack = 60501, Tower_5_SplashRange = 60502, Tower_5_Fireland = 60503,
    Tower_5_ProjectTile = 60504, Tower_6_ProjectTile = 60602, Tower_6_BurnContagion = 60604,
    Tower_7_SplashDmgUp = 60701, Tower_7_ProjectTile = 60702, Tower_7_DistDmgUp = 60704,
    Tower_8_Splash = 60805, Tower_9_Triple = 60902, Tower_10_Slow = 61001, Tower_10_EnLarge = 61004,
    Tower_11_SummonTime = 61101, Tower_11_ExplodeRange = 61102, Tower_11_ChainLightning = 61103,
    Tower_11_Double = 61104, Tower_12_SlowEnhance = 61201, Tower_12_SlowLonger = 61202,
    Tower_12_Stun_Near = 61203, Tower_12_NearTower_CriUp = 61204, Tower_12_LvUp_SlowEnhance = 61205,
    Tower_13_Size = 61301, Tower_13_Range = 61302, Tower_13_Slow = 61303, Tower_13_ExpDrop = 61305,
    Tower_14_ChainPer = 61401, Tower_14_Chain = 61402, Tower_15_Kill = 61502, Tower_15_ExtraAtt = 61504,
    Tower_15_KillDmgUp = 61505, Tower_16_ExistLonger = 61601, Tower_16_ProjectTile = 61602,
    Tower_16_AspdUp = 61604, Tower_17_Duration = 61701, Tower_17_Duplicate = 61702,
    Tower_17_Lv2 = 61704, Tower_17_PossessDmgUp = 61705, Tower_18_AddDDong = 61801,
    Tower_18_AddLine = 61802, Tower_19_BuffUp = 61901, Tower_19_Range = 61902,
    Tower_19_HeroAttUp = 61903, Tower_19_TowerAspdUp = 61904, Tower_19_HeroAspdUp = 61905,
    Tower_19_UnitCriDmgUp = 61906, Tower_20_Slow = 62001, Tower_20_FireDmgUp = 62002,
    Tower_20_Critical = 62004, Tower_20_ProjectTile = 62005, Tower_20_AspdUp = 62006,
    Tower_20_ExcecutionStun = 62007, Tower_21_PerUp = 62102, Tower_21_DoubleAttack = 62103,
    Tower_22_AspdBuff = 62201, Tower_22_CriBuff = 62202, Tower_22_CriDmgBuff = 62204,
    Tower_22_AttPerBuff = 62205, Tower_23_AttUp = 62301, Tower_23_Splash = 62302,
    Tower_23_5units = 62303, Tower_23_ProjectTile = 62304, Tower_24_AspdUp = 62401,
    Tower_24_Out = 62402, Tower_24_5units = 62403, Tower_24_ProjectTile = 62404, Tower_25_Slow = 62501,
    Tower_25_DoubleAttack = 62503, Tower_26_Splash = 62601, Tower_26_Slow = 62602,
    Tower_26_Critical = 62603, Tower_26_ProjectTile = 62604, Tower_27_Pierce = 62701,
    Tower_27_ProjectTile = 62702, Tower_27_DoubleAttack = 62703, Tower_28_ProjectTile = 62801,
    Tower_29_RandCard = 62901, Tower_29_NearTowerHeroUp = 62902, Tower_29_AddBreakerAndCard = 62903,
    Tower_29_ReduceTimer = 62904, Tower_30_CriUp = 63001, Tower_30_CriDmgUp = 63002,
    Tower_30_AttPerUp = 63003, Tower_30_RangeUp = 63004, Tower_31_ProjectTile = 63101,
    Tower_31_Critical = 63102, Tower_32_CriDmgUp = 63201, Tower_32_Slow = 63202, Tower_32_CriUp = 63203,
    Tower_33_Passive_AddTower = 63301, Tower_33_LvUpByTower33 = 63303,
    Tower_33_AllTowerPowerUp = 63304, Tower_34_Splash = 63401, Tower_34_Pierce = 63403,
    Tower_34_ProjectTileCnt = 63405, Tower_35_SeqBuffUp = 63501, Tower_35_Slow = 63502,
    Tower_35_Up = 63504, Tower_35_Get_When_Start = 63505, Tower_35_Mon_GetMoreDamage = 63506,
    Tower_36_ProjectTile = 63601, Tower_36_SplashRangeUp = 63603, Tower_37_SlimeMax = 63701,
    Tower_37_ExtraDmg = 63702, Tower_37_Slow = 63703, Tower_38_ProjecTile = 63803,
    Tower_38_DoubleAttack = 63804,
    Exp_Stone = 50201, Hero_11_Tower_Add = 41111, Hero_11_Tower_AttUp = 41112,
    Hero_11_Tower_AspdUp = 411123, Hero_14_Tower_ProjectileCnt = 41141,
    Hero_14_Tower_ShootFast = 41142, Hero_14_Tower_StunDuration = 41143, Hero_14_Tower_Add = 41144,
    Hero_14_Tower_AttUp = 41145, Hero_14_Tower_AspdUp = 41146, Hero_19_Tower_Add = 41191,
    Hero_19_Smoke_Add = 41192, Hero_20_Weapon_Add = 41201, Hero_22_Add_Egg = 412201,
    Hero_22_Time_Egg = 412202, Hero_23_DmgUp = 412301, Hero_23_Add = 412302, Hero_23_TowerUp = 412303,
    Hero_24_Boss = 412401);
// clang-format on

}  // namespace game
