/*
 * Registers the pet slot and the merge popup as components.
 */
#include "game/collection/pets/popup_mix_pet.h"

namespace game {

REGISTER_COMPONENT(UiMixPetElement);
REGISTER_COMPONENT(Popup_Mix_Pet);

}  // namespace game
