#pragma once

#include "game/catalogue/item_types.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace engine {
class Node;
}

namespace game {

class Hero;

// Heroes as units: made from their templates, and armed with the weapons the player brought.
class HeroUnits {
public:
    // In that skin, or with 0 in its own look. It goes on with SetHero, or in a menu with SetLobby.
    static Hero* InstantiateHero(UnitType heroType, Node* trHero, int skin = 0);

    // One of the main weapons that the player brought to this battle.
    static ItemType GetRandWeaponType();
};

}  // namespace game
