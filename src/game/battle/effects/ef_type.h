#pragma once

#include "engine/core/enum.h"

namespace game {

// The pool key of a visual effect, the name of its template and the name of its slot on a unit.
// clang-format off
ENGINE_ENUM(Ef_Type,
    Ef_Damaged = 0, Ef_Loading, Ef_Loading_OnlyOne, Ef_TowerUI, Ef_Stun, Ef_Slow, Ef_Bleed,
    Ef_Burn, Ef_Poison, Ef_Hero10_Debuff, Ef_Here = 10, Ef_TouchHand, Ef_AcquiredCoin,
    Ef_AcquiredSkill, Ef_TowerUprade, Ef_TowerPowerUp, Ef_TowerCriUp, Ef_TowerDownGrade,
    Ef_Lock, Ef_Gauge, Ef_Meteor = 20, Ef_Meteor_Ice, Ef_Bag_7, Ef_Bag_10, Ef_ChainLightning,
    Ef_Aggro, Ef_DDongThorn, Ef_Thunder, Ef_Wisp, Ef_Wisp_16, Ef_Wisp_23 = 30, Ef_RangeTowerUp,
    Ef_FailSuccess, Ef_BonusSkill, Ef_PoisonBomb, Ef_Text, Ef_Treasure, Ef_TileUp,
    Ef_TowerHero14_Boom, Tower_31_TargetEf, Ef_TokenDungeonF = 40, Ef_Hero22Ability, Ef_R6_Ability, Ef_MonsterPuff);
// clang-format on

// The roots under which effects that belong to no unit are shown.
ENGINE_ENUM(EfTrType, UI, WorldUI, World, LobbyUI);

}  // namespace game
