#pragma once

#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace engine {
class Node;
}

namespace game {

class Pet;

// Pets as units.
class PetUnits {
public:
    // The pet's unit. Until SetPet it only idles, which suits a menu.
    static Pet* InstantiatePet(UnitType t, Node* parent);
};

}  // namespace game
