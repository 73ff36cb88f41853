#pragma once

#include "engine/core/enum.h"

namespace game {

// The identity of a battle modifier. Whatever reads it decides if it is an amount, a percentage or a switch.
// The numbers appear in chart cells and in the player's record.
// clang-format off
ENGINE_ENUM(StatType,
    None = 0, Tower_AttPerUp = 1, Tower_AspdUp = 2, All_AttPerUp = 3, Weapon_Att = 4,
    Tower_Distinct_AttPerUp = 5, AddTower = 6, Hero_DoubleAttack = 7, Hero_AttPerUp = 8, Hero_HpUp = 9,
    Hero_HpPerUp = 10, Hero_AspdUp = 11, Hero_HealUp = 12, Hero_CriUp = 13, Hero_BossDmgUp = 14,
    Hero_CriDmgUp = 16, Attack_Ratio = 17, ProjectTileSize = 18, ProjectTileCnt = 19, MultiAttack = 20,
    HeroAspdUpByAttack = 21, HeroGetLessDmg = 22, HeroAttUp = 23, TowerAttUp = 24, TowerRange = 25,
    Splash = 26, MonGetMoreDmg = 27, BossHpDown = 28, ExpGainUp = 29, MonSpeedDown = 30, MonHpDown = 31,
    MonAttDown = 32, BossSpeedDown = 33, All_AttPerUp_InGame = 34, Hero_AttPerUp_InGame = 35,
    Hero_HperUp_InGame = 36, Fly_Mon_Dmg_Added = 37, Fly_Mon_Slow = 38, Tower_AttPerUp_Ingame = 39,
    Near_Weapon_AttPer = 40, Dist_Weapon_AttPer = 41,
    Stun_Dmg_Added = 51, Slow_Dmg_Added = 52, CC_Dmg_Added = 53, Thunder = 61, Hero_TripleAttack = 62,
    ProjectTileSizeUpWhenAttackByPer = 63, ProjectTileShoot = 64, ProjectTileCntUpByItem = 65,
    CC_Slow = 71, CC_Stun = 72, CC_Hero_Bleed = 73, CC_Hero_Burn = 74, CC_Hero_Poison = 75,
    CC_Hero_Stun = 76, CC_Hero_Slow = 77, Tower_Upgrade_NewTower = 80, Tower_Build_Lv2 = 81,
    Tower_LvUp_AllAttUp = 82, Tower_Double_Dmg = 83, Tower_Card_Duplicate = 84, Tower_CriUp = 85,
    Tower_CriDmgUp = 86, Execution_UnderHp = 87, Execution_Per = 88, Tower_NewPer = 89,
    Tower_BossDmgUp = 90, CC_Tower_Bleed = 91, CC_Tower_Burn = 92, CC_Tower_Poison = 93,
    CC_Tower_Stun = 94, Execution_MonFly_Per = 95, Execution_Slow = 96, Tower_Att_Multiply = 100,
    ExpDropUp = 101, CoinDrop = 102, CoinTimerReduce = 103, DropPortion = 104, DropPortionByDamaged = 105,
    ItemDropUp = 106, PetDropUp = 107, CC_Pet_Stun = 121, CC_Pet_Slow = 122, Pet_Execution_underHp = 123,
    Pet_Attack_Portion = 124, Pet_Teleport = 125, Pet_Attack = 900, Pet_11 = 911, Pet_GoldUp = 916,
    MonHpUp = 201, MonAttUp = 202, MonSpeedUp = 203, BossHpUp = 204, ExpGainDown = 205, NerfHpReduced = 211,
    RemoveNerfWhenWaveChanged = 212,
    Sword_AttPer = 301, Axe_AttPer = 302, Wand_AttPer = 303, Bow_AttPer = 304, Spear_AttPer = 305,
    Boomerang_AttPer = 306, Log_AttPer = 307, Drop_MainWeapon = 401, Drop_SubWeapon = 402, Drop_Etc = 403,
    Drop_Helmet = 404, TileCnt_0 = 500, TileCnt_16 = 516,
    GetTowerBreakerEvery2Wave = 601, GetTowerByBreaker = 602, TreasureBox = 603, ExpensiveBox = 604,
    ObstructionTowerAtt = 605, GoldenBox = 606, TowerBreakerAllAttUp = 607, BossDmgUp = 700,
    AccountExpUp = 701, AddTowerWaveChanged = 702, GetTowerBreakerEvery1Wave = 703,
    GetTowerHero11EveryWave = 704, GetHero3SkillEveryWave = 705, GetHeroAttUpByHpDown = 706,
    AddAllAttPerUpByTowerCnt = 707, TowerDoubleAttack = 708, SkipBuff = 709, HeroAttDown = 710,
    All_Att_Multiply = 711, HeroAspdDown = 712, AddNecroTowerWaveChanged = 713,
    ImmuneMonsterDmgAdded = 714, GetBuffEveryWave = 715, HeroSpeedUp = 716,
    AddIceObstructionWaveChanged = 717, Buff_TowerAtt_Up = 6001,
    Hero101_1 = 1011, Hero101_3 = 1013, Hero102_3 = 1023, Hero103_2 = 1032, Hero104_1 = 1041,
    Hero104_3 = 1043, Hero105_1 = 1051, Hero105_3 = 1053, Hero106_1 = 1061, Hero106_2 = 1062,
    Hero106_3 = 1063, Hero107_1 = 1071, Hero107_2 = 1072, Hero107_3 = 1073, Hero108_1 = 1081,
    Hero108_3 = 1083, Hero109_1 = 1091, Hero110_1 = 1101, Hero110_2 = 1102, Hero110_3 = 1103,
    Hero110_4 = 1104, Hero111_1 = 1111, Hero111_2 = 1112, Hero111_4 = 1114, Hero112_1 = 1121,
    Hero113_1 = 1131, Hero113_2 = 1132, Hero113_3 = 1133, Hero113_4 = 1134, Hero114_1 = 1141,
    Hero114_2 = 1142, Hero114_4 = 1144, Hero115_2 = 1152, Hero115_4 = 1154, Hero116_1_Stun = 1161,
    Hero116_2_Debuff = 1162, Hero116_3_CriDmgUp = 1163, Hero116_4_PerDmg = 1164, Hero117_1 = 1171,
    Hero117_2 = 1172, Hero117_3_1 = 11731, Hero117_3_2 = 11732, Hero117_4 = 1174, Hero118_1 = 1181,
    Hero118_11 = 11811, Hero118_2 = 1182, Hero118_3 = 1183, Hero118_4 = 1184, Hero119_1 = 1191,
    Hero119_2 = 1192, Hero119_3 = 1193, Hero119_4 = 1194, Hero119_5 = 1195, Hero120_1 = 1201,
    Hero120_2 = 1202, Hero120_3 = 1203, Hero120_4 = 1204, Hero121_1 = 1211, Hero121_2 = 1212,
    Hero121_3 = 1213, Hero122_1 = 1221, Hero122_2 = 1222, Hero122_3 = 1223, Hero122_4 = 1224,
    Hero123_1 = 1231, Hero123_2 = 1232, Hero123_3 = 1233, Hero123_4 = 1234, Hero124_1 = 1241,
    Hero124_2 = 1242, Hero124_3 = 1243, Hero124_4 = 1244,
    Item_7067 = 7067, Item_7077 = 7077, Item_7081 = 7081, Item_7206 = 7206, Item_7208 = 7208,
    Item_7209 = 7209, Item_7210 = 7210, Item_7211 = 7211, Item_7212 = 7212, Item_7213 = 7213,
    Item_7223 = 7223, Item_70122 = 70122, Item_70123 = 70123, Item_70124 = 70124, Item_70126 = 70126,
    Item_7404 = 7404, Item_7056 = 7056, Item_7622 = 7622, Item_7407 = 7407, Item_7408 = 7408,
    Item_7409 = 7409, Item_7410 = 7410, Item_7411 = 7411, Item_7420 = 7420, Item_7421 = 7421,
    Item_7606 = 7606, Item_7608 = 7608, Item_7610 = 7610, Item_7611 = 7611, Item_7612 = 7612,
    Item_7613 = 7613, Item_Pierce = 7998, Item_Buff_ProjectTileUp = 7999);
// clang-format on

}  // namespace game
