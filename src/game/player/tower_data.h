#pragma once

#include "game/player/game_data.h"

namespace game {

// The tower collection: each collected type's level and spare pieces. Decks are in Inventory.
class TowerData : public GameData {
public:
    struct Tower {
        Tower() = default;
        // The first of the pieces becomes the tower.
        Tower(UnitType type, int pieces, int level) : t(type), c(pieces - 1), lv(level) {}

        bool IsAbleToLvUp() const;
        // Does nothing when it cannot rise.
        void LvUp();
        void Describe(Fields& f);

        UnitType t{};
        int c = 0;  // spare pieces
        int lv = 1;
    };

    static TowerData& info();
    void Check() override;
    void Describe(Fields& f);

    Tower* GetTower(UnitType unitType);
    const Tower* GetTower(UnitType unitType) const;
    // Grants pieces.
    void AddTower(UnitType unitType, int count);

    std::vector<Tower> l_t;
};

}  // namespace game
