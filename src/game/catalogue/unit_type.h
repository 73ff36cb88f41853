/*
 * Names units and the small sets of states, directions and monster kinds that describe them.
 * UnitType's numbers double as chart row ids, so changing one points the unit at another row. A
 * name without a number is one more than the name before it: Hero_2 is 102, and Tower_Max, after
 * Tower_38, is 638 + 1 = 639. A name inserted into such a run therefore shifts those behind it up
 * to the next written number. Zero means None for UnitType, but Idle for UnitState, whose None
 * comes last as 7.
 */
#pragma once

#include "engine/core/enum.h"

namespace game {

// Who a unit is: its row in the hero, monster, tower or pet chart and, but for monsters, its template's name.
// Ordinary monsters are the 200s, each with a tougher cousin 100 higher; bosses and tokens follow.
// clang-format off
ENGINE_ENUM(UnitType,
    None = 0,
    Hero_1 = 101, Hero_2, Hero_3, Hero_4, Hero_5, Hero_6, Hero_7, Hero_8, Hero_9, Hero_10,
    Hero_11 = 111, Hero_12, Hero_13, Hero_14, Hero_15, Hero_16, Hero_17, Hero_18, Hero_19,
    Hero_20, Hero_21 = 121, Hero_22, Hero_23, Hero_24,
    Mon_Slime = 201, Mon_Cap, Mon_Goblin, Mon_Skeleton, Mon_Beetle, Mon_Boar, Mon_Spider,
    Mon_Snail, Mon_Cactus, Mon_Mummy, Mon_Scorpion = 211, Mon_Snowling, Mon_Penguin, Mon_Golem,
    Mon_Frog, Mon_Stump, Mon_Rat, Mon_Crab, Mon_Imp, Mon_Knight, Mon_Pumpkin = 221, Mon_Wolf,
    Mon_Flame, Mon_Mole, Mon_Bat, Mon_Wasp, Mon_Ghost, Mon_Crow, Mon_Eye, Mon_Drake,
    Mon_Moth = 231,
    Mon_SlimeMagma = 301, Mon_CapNight, Mon_GoblinRaider, Mon_SkeletonDread, Mon_BeetleGold,
    Mon_BoarFrost, Mon_SpiderVenom, Mon_SnailCrystal, Mon_CactusDusk, Mon_MummyRoyal,
    Mon_ScorpionOnyx = 311, Mon_SnowlingDark, Mon_PenguinChief, Mon_GolemLava, Mon_FrogDart,
    Mon_StumpWither, Mon_RatPlague, Mon_CrabDeep, Mon_ImpVoid, Mon_KnightBlack,
    Mon_PumpkinPale = 321, Mon_WolfEmber, Mon_FlameBlue, Mon_MoleDeep, Mon_BatBlood, Mon_WaspRed,
    Mon_GhostWraith, Mon_CrowStorm, Mon_EyeDoom, Mon_DrakeFrost, Mon_MothLunar = 331,
    Boss_SlimeKing = 502, Boss_Archer, Boss_Inferno, Boss_Spore, Boss_Cannoneer, Boss_Yeti,
    Boss_Jailer, Boss_Clock, Boss_Necro, Boss_Brood, Boss_Thorn = 512, Boss_Dragon, Boss_Treant,
    Boss_Kraken, Boss_Pharaoh, Boss_Roc, Boss_Desert = 551,
    Token_GolbinBomb = 581, Token_Dungeon_F, ExpToken, Token_Gravestone_1 = 591, Token_Gravestone_2,
    Token_Gravestone_3, Token_Gravestone_4,
    Tower_1 = 601, Tower_2, Tower_3, Tower_4, Tower_5, Tower_6, Tower_7, Tower_8, Tower_9,
    Tower_10, Tower_11 = 611, Tower_12, Tower_13, Tower_14, Tower_15, Tower_16, Tower_17,
    Tower_18, Tower_19, Tower_20, Tower_21 = 621, Tower_22, Tower_23, Tower_24, Tower_25,
    Tower_26, Tower_27, Tower_28, Tower_29, Tower_30, Tower_31 = 631, Tower_32, Tower_33,
    Tower_34, Tower_35, Tower_36, Tower_37, Tower_38, Tower_Max,
    Tower_701 = 701, Ob_Gravestone_1 = 801, Ob_Gravestone_2, Ob_Gravestone_3, Ob_Gravestone_4,
    Ob_CrazyStone, Ob_ExpMonStone = 810, Tower_Hero_11, Tower_Obstruction, Tower_Hero_14,
    Tower_Hero_19 = 814, Tower_Obstruction_Ice, Ob_G1 = 851, Tower_Hero_19_Skin1 = 853,
    Pet_1 = 901, Pet_2, Pet_3, Pet_4, Pet_5, Pet_6, Pet_7, Pet_8, Pet_9, Pet_10, Pet_11 = 911,
    Pet_12, Pet_13, Pet_14, Pet_15, Pet_16, Pet_17, Pet_18, Pet_19, Pet_20, Pet_21 = 921, Pet_22,
    Pet_23, Pet_24, Pet_25, Pet_26,
    Boss_Medusa = 5113, Token_Guild_1 = 5215, Mon_G2_Extra_1 = 5314, Mon_G2_Extra_2,
    Boss_Daily_1 = 5413, Boss_Daily_2, Boss_Daily_3, Boss_Daily_4, Boss_Daily_5, Mon_Daily_Extra,
    Mon_Guild_Extra = 5517, Token_Stage351 = 6000, Token_NoInstantDeath = 8001, Token_Curse,
    Hero_18_Token = 11800, Hero_18_Token_Skin1, Hero_18_Token_Skin2, Hero_18_Token_Skin3);
// clang-format on

ENGINE_ENUM(UnitState, Idle, Move, Attack, Death, Revive, ToNexus, ToUnit, None);
// Counted from 0 and clockwise, so opposite directions lie two apart: Left is 0 and Right 2, Up is
// 1 and Down 3. Reordering the names would break that relation.
ENGINE_ENUM(Dir, Left, Up, Right, Down);
// Ground is 0, so a zeroed value reads as a ground monster. MonKind below starts at 1 instead,
// which leaves zero without a name there.
ENGINE_ENUM(MonType, Ground, Fly);
// A BigBoss belongs to one mode, and is never drawn at random.
ENGINE_ENUM(MonKind, Normal = 1, Boss, BigBoss);

}  // namespace game
