/*
 * Makes a pet's unit from the template that its chart row names under "Resource".
 */
#include "game/heroes/pets/pet_units.h"

#include "engine/scene/templates.h"
#include "game/foundation/chart.h"
#include "game/heroes/pets/pet.h"

namespace game {

Pet* PetUnits::InstantiatePet(UnitType t, Node* parent) {
    return Instantiate<Pet>(ChartManager::GetData(Chart::Chart_Pet, t, "Resource"), parent);
}

}  // namespace game
