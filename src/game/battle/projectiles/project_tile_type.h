#pragma once

#include "engine/core/enum.h"

namespace game {

// The pool key of a projectile, and the name of its template.
// clang-format off
ENGINE_ENUM(ProjectTileType,
    None = 0, Hero_10_Ability_Projectile,
    Ef_TowerHero14_Atk = 2, Tower_2_AtkEf, Tower_4_AtkEf, Ef_Tower5_Dmg, FireArmour,
    Tower_6_AtkEf, Ef_Tower7_Atk, Ef_Tower_10_Atk, Tower_11_Token, Tower_12_AtkEf,
    Tower_13_Projectile = 12, Tower_15_Projectile, Tower_16_Projectile, Tower_20_Projectile,
    Tower_21_Projectile, Tower_22_Projectile, Tower_23_Projectile, Tower_24_Projectile,
    Tower_25_Projectile, Tower_26_Projectile, Tower_27_Projectile = 22, Tower_28_Projectile,
    Tower_32_Projectile, Tower_34_Projectile, Tower_34_Projectile_Pierce, Tower_36_Projectile,
    Tower_37_Token, Ef_Tower38_Atk,
    Hero14Card_Projectile = 30, Hero_16_Anchor, Hero_19_Skill1, Hero_19_Skill1_Skin1,
    Hero_19_Skill2, Hero_21_Object, Hero_21_Object_Skin1, Hero_23_Object, Hero_23_Object_Skin1,
    Ef_Hero124_Skill_1, Ef_Hero124_Skill_2 = 40,
    Ef_Weapon_011 = 41, Ef_Weapon_011_10, Ef_Weapon_011_11, Ef_Weapon_011_12, Ef_Weapon_011_13,
    Ef_Weapon_011_13_Pierce, Ef_Weapon_011_15, Ef_Weapon_011_16, Ef_Weapon_011_16_Big,
    Ef_Weapon_011_17, Ef_Weapon_021 = 51, Ef_Weapon_031, Ef_Weapon_031_2, Ef_Weapon_031_3,
    Ef_Weapon_031_10, Ef_Weapon_031_12, Ef_Weapon_031_13, Ef_Weapon_031_14, Ef_Weapon_032,
    Ef_Weapon_031_7_Dmg, Ef_Weapon_041 = 61, Ef_Weapon_041_5, Ef_Weapon_041_5Ef,
    Ef_Weapon_041_5Ef_Pierce, Ef_Weapon_041_6Ef, Ef_Weapon_041_6Ef_Pierce, Ef_Weapon_042,
    Ef_Weapon_051, Ef_Weapon_051_7, Ef_Weapon_051_8, Ef_Weapon_051_9 = 71, Ef_Weapon_051_9_2,
    Ef_Weapon_061, Ef_Weapon_061_2, Ef_Weapon_061_4, Ef_Weapon_061_3, Ef_Weapon_061_5,
    Ef_Weapon_061_6, Ef_Weapon_061_7, Ef_Weapon_061_8, Ef_Weapon_071 = 81, Ef_Weapon_071_2,
    Ef_Weapon_071_3, Ef_Weapon_071_4, Ef_Weapon_071_5, Ef_Weapon_071_6, Ef_Weapon_071_7,
    Ef_Weapon_071_8, Ef_Weapon_081, Ef_Weapon_091_1, Ef_Weapon_091_2 = 91,
    Ef_DDongThorn_Mini = 92, Ef_Mon_R5_Boss_Ef, LightningCollider,
    Pet_9_Projectile = 95, Pet_12_Projectile, Pet_13_Projectile, Pet_17_Projectile,
    Pet_18_Projectile, Pet_19_Projectile, Pet_23_Projectile, Pet_26_Projectile);
// clang-format on

}  // namespace game
