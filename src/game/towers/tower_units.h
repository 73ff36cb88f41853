#pragma once

#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace engine {
class Node;
}

namespace game {

class Tower;

// Towers as units.
class TowerUnits {
public:
    // A tower outside the pool and the battle, for Tower::SetLobby.
    static Tower* InstantiateTower(UnitType type, Node* parent);
};

}  // namespace game
