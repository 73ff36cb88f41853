#pragma once

#include <map>
#include <vector>

#include "game/foundation/pool_generic.h"
#include "game/towers/tower.h"

namespace game {

// The battle's towers: their pool, those on the field by type, and the types that cards are drawn from.
class TowerManager : public PoolGeneric<Tower, UnitType> {
public:
    // A row of the tower chart.
    struct Data {
        std::vector<int> Atk;
        std::vector<float> AttackSpeed;
        std::vector<float> Range;
        float Value_1 = 0;
        float Value_2 = 0;
        float Value_3 = 0;
        float Value_4 = 0;
        float Value_5 = 0;
        int MaxCount = 0;  // With this many on the field, no more cards of the type are offered.
        int MaxLv = 0;
        UnitType MonID = UnitType::None;  // What a summoning tower sends.
        int Buff_Att = 0;                 // Not 0: attack cards are offered for it.
        int Buff_Aspd = 0;                // Not 0: attack speed cards are offered for it.
        int TileCnt = 0;
        std::map<int, UnitType> Skins;
    };

    static TowerManager* instance();

    static const Data& GetData(UnitType type);

    // A tower that is being dragged counts too.
    static int GetTowerCnt();
    static int GetTowerCnt(UnitType type);
    static std::vector<Tower*> GetExistTowers();
    static std::vector<UnitType> GetExistTowerTypes();
    static int GetTowerMax();
    static void SetTowerMax(int max);
    static int GetBuiltCnt();

    // The types that tower cards are drawn from.
    static std::vector<UnitType> GetEquips();
    static void SetEquips(std::vector<UnitType> towers);
    static void AddEquip(UnitType type);

    // Places a tower without a card, and without asking whether it fits.
    static Tower* BuildTower(UnitType type, Vec2 position, int lv);
    static void RemoveTower(Tower* tower);
};

}  // namespace game
