#pragma once

#include "engine/core/enum.h"

namespace game {

// The kinds of status effect and temporary modifier, in bands between Start and End markers. AllImmune,
// ApplyImmuneDmg, ExecutionImmune, PerDmg and Slow_Start occur only among a monster's immunities, and GoBack
// only on a hit.
// clang-format off
ENGINE_ENUM(CrowdControl,
    None = 0, Stun = 1, KnockBack = 2, Bleed = 3, BleedByCollider = 4, Lock = 5, Burn = 6, Poison = 7,
    Ef_Hero10_Debuff = 8, AllImmune = 9, ApplyImmuneDmg = 10, ExecutionImmune = 11, PerDmg = 100,
    Att_Start = 1000, Hero_1_AttUp = 1001, Crazystone_AttDown = 1002, Flag_AttUp = 1003,
    AttUp_By_Pet = 1004, AttUp_By_Tower19 = 1005, AttUp_By_Tower22 = 1006, AttUp_By_Tower29 = 1007,
    AttUp_By_Tower30 = 1008, AttUp_By_Tower32 = 1009, AttUp_By_Tower33 = 1010, AttUp_By_Tower35 = 1011,
    AttUp_By_Obstruction = 1012, AttUp_By_TileUp = 1013, AttUp_By_Hero17 = 1014, AttUp_By_Hero18 = 1015,
    AttUp_By_Item_70122 = 1016, AttUp_By_Hero22 = 1017, AttUp_By_Hero23 = 1018, Att_End = 1019,
    Aspd_Start = 1020, Hero_3_AspdUp = 1021, MadnessPortion_AspdUp = 1022, Tower_Self_AspdUp = 1023,
    Hero_Attack_AspdUp = 1024, Tower_ApsdUp_By_Pet = 1025, AspdUp_By_Tower19 = 1026,
    AspdUp_By_Tower22 = 1027, AspdDown_ByBoss = 1028, AspdDown_ByNerf29 = 1029, AspdUp_Hero24 = 1030,
    Aspd_End = 1031,
    Tower_12_CriUp = 1032, CriUp_By_Tower22 = 1033, CriUp_By_Tower30 = 1034, CriUp_By_Tower32 = 1035,
    CriUp_By_TileUp = 1036, CriDmg_By_Tower19 = 1037, CriDmg_By_Tower22 = 1038,
    CriDmg_By_Tower30 = 1039, CriDmg_By_Tower32 = 1040, CriDmg_By_TileUp = 1041,
    CriDmg_By_Hero22 = 1042, CriDmg_By_Anchor = 1043, RangeUp_By_Tower30 = 1044,
    Slow_Start = 2000, Slow_Tower_1_Near = 2001, Slow_Tower_3 = 2002, Slow_Tower_10 = 2003,
    Slow_Tower_12_Attack = 2004, Slow_Tower_13 = 2005, Slow_Hero_Weapon = 2006, Slow_Pet = 2007,
    Slow_By_Tower20 = 2008, Slow_By_Tower24 = 2009, Slow_By_Tower25 = 2010, Slow_By_Tower26 = 2011,
    Slow_By_Tower32 = 2012, Slow_By_Hero14RedCard = 2013, Slow_By_Anchor = 2014,
    Slow_By_Hero19Skill = 2015, Slow_By_Tower35 = 2016, Slow_By_IceObstruction = 2017,
    Slow_By_IceMeteor = 2018, Slow_By_Tower37 = 2019, Slow_By_Tower38 = 2020, Slow_End = 2021,
    GoBack = 2022);
// clang-format on

}  // namespace game
