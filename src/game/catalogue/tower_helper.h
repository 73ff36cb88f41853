#pragma once

#include <vector>
#include "game/catalogue/player_types.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace game {

enum class BuffType : int;

// The catalogue of tower types: grades, pieces, upgrades and raw numbers from Chart_Tower, in chart order.
class TowerHelper {
public:
    static constexpr int TOWER_MAX_LV = 25;
    // Every 22nd tower box yields a Legend tower.
    static constexpr int TOWER_CEIL = 22;

    // The deck that every player starts with.
    static std::vector<UnitType> First_Towers();
    // The towers that can be collected.
    static std::vector<UnitType> GetAllTowers();
    static std::vector<UnitType> GetGradeTowers(TowerGrade grade);
    // One of the collectible towers whose attack grows, for an ability that strengthens a single tower.
    static UnitType GetRandAttackTower();
    static int GetNeedPiece(int lv, TowerGrade grade);
    // The upgrades that a battle may offer for the tower.
    static std::vector<BuffType> GetTowerBuffs(UnitType type);

    static TowerGrade GetTowerGrade(UnitType type);

    // The chart's numbers, which no level changes.
    static int GetTowerAtk(UnitType type);
    // Seconds between attacks.
    static float GetTowerAspd(UnitType type);
    static float GetTowerRange(UnitType type);
    static int GetTileCnt(UnitType type);
    // Also its price in the auto-chess shop.
    static int GetAutoChessGrade(UnitType type);
};

}  // namespace game
