#pragma once

#include "game/foundation/prelude.h"

namespace game {

// The game modes; also the "Type" column of Chart_MapManager.
ENGINE_ENUM(MapType, None, Tuto, Stage_1, Rank_4Way = 10, Rank_BossDeal, AutoChess, TopToBottom, Medusa, Ice,
            Heretic_1 = 41, Heretic_2, Heretic_3, Goblin_4, Gold_1 = 51, Exp_1, Gold_2, Multi_1 = 61,
            Guild_1 = 71, Guild_2, DailyDungeon = 81);

ENGINE_ENUM(GameState, Start, TowerBuild, CardAction, BuffSelect, End);

// Everything but Win is a loss. Defeat is the crystal's fall; GiveUp and PartnerLeft end a battle that the
// player left, or that the co-op partner left them alone in.
ENGINE_ENUM(EndResult, Win, Defeat, DefeatByOther, DefeatByBossTimer, MonNumExceed, GiveUp, PartnerLeft);

// A loss of this player's own, whatever its cause: a co-op partner is told of it, and it ranks below a battle
// that held as long.
constexpr bool IsOwnDefeat(EndResult result) {
    return result == EndResult::Defeat || result == EndResult::GiveUp || result == EndResult::PartnerLeft;
}

// What lies on the field without being a unit. Each name is also the name of its template.
ENGINE_ENUM(MapObjType, Coin, Exp, Tombstone, DropItem, Obstruction, HpPortion, DropPet, Ob_GoldStone, Gold,
            GoldNugget, EventDropItem, DropRelics, Obstruction_Life3, Obstruction_G2_Life2, Obstruction_G2,
            Obstruction_G2_Life3, Event200, Obstruction_T_Life2);

// The battle's named countdowns, and the buff icons that show them.
ENGINE_ENUM(InTimer, None, GhostCrown, SoulLamp, Nerf, Hero11, Hero16Anchor, Goblin, Bomb, AspdDown, Hero21,
            Hero22, Hero23);

}  // namespace game
