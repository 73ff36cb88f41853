/*
 * Registers the house slot and the merge popup as components.
 */
#include "game/collection/houses/popup_mix_house.h"

namespace game {

REGISTER_COMPONENT(UiMixHouseElement);
REGISTER_COMPONENT(Popup_Mix_House);

}  // namespace game
