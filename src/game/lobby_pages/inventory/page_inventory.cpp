#include "game/lobby_pages/inventory/page_inventory.h"

#include "game/foundation/widgets/ui_ticker.h"
#include "game/player/brand_new.h"
#include "game/player/local_saving.h"

namespace game {

REGISTER_COMPONENT(Page_Inventory);

void Page_Inventory::CheckTicker() {
    const BrandNew& badges = LocalSaving::GetBrandNew();
    UiTicker::SetTicker(TickerType::NewItem, !badges.l_newItem.empty());
    UiTicker::SetTicker(TickerType::NewTower, !badges.l_newTower.empty());
    UiTicker::SetTicker(TickerType::NewPet, !badges.l_newPet.empty());
}

}  // namespace game
