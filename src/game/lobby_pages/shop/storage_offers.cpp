// The offers of larger storage, which the pet and house rules name but which are the shop's screens.
#include "game/foundation/popups/toast_manager.h"
#include "game/player/house_helper.h"
#include "game/player/pet_helper.h"

namespace game {

void PetHelper::TryAddInventory() {
    ShowNotYetAvailable("Popup_BuyInApp");
}

void HouseHelper::TryAddInventory() {
    ShowNotYetAvailable("Popup_BuyInApp");
}

}  // namespace game
