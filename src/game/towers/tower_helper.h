#pragma once

#include "game/foundation/prelude.h"
#include "game/player/tower_data.h"

#include <optional>

namespace engine {
class Node;
}

namespace game {

class Tower;
enum class BuffType : int;

// The catalogue of tower types: names, grades, icons and raw numbers from Chart_Tower, in chart order.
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

    static std::vector<UnitType> GetEquipTowers(UnitType heroType);
    static bool IsTowerEquipped(UnitType heroType, UnitType towerType);
    // The records of the hero's deck; a tower not owned leaves a gap.
    static std::vector<std::optional<TowerData::Tower>> GetEquipTowerDatum(UnitType heroType);
    // Different towers of the player's, made up with loaned ones when there are too few.
    static std::vector<TowerData::Tower> PickRandTower(int count, UnitType except);

    static std::string GetTowerName(UnitType type);
    static std::string GetTowerExplain(UnitType type);
    // The upgrades that a battle may offer for the tower.
    static std::vector<BuffType> GetTowerBuffs(UnitType type);
    static std::string GetTowerAbilityExplain(UnitType type, int idx);
    static std::string GetTowerIcon(UnitType type);
    static std::string GetTowerRewardIcon(UnitType type);
    // A tower outside the pool and the battle, for Tower::SetLobby.
    static Tower* InstantiateTower(UnitType type, Node* parent);

    static TowerGrade GetTowerGrade(UnitType type);
    static std::string GetTowerGradeName(TowerGrade grade);
    // Empty, or white, for a number that is no grade.
    static std::string GetGradeColorString(TowerGrade grade);
    static Color GetGradeColor(TowerGrade grade);

    // The chart's numbers, which no level changes.
    static int GetTowerAtk(UnitType type);
    // Seconds between attacks.
    static float GetTowerAspd(UnitType type);
    // Attacks per second, for display.
    static std::string GetTowerAspdString(float aspd);
    static float GetTowerRange(UnitType type);
    static int GetTileCnt(UnitType type);
    // Also its price in the auto-chess shop.
    static int GetAutoChessGrade(UnitType type);
};

}  // namespace game
