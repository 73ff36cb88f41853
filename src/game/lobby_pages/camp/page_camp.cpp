#include "game/lobby_pages/camp/page_camp.h"

#include "game/foundation/widgets/ui_ticker.h"
#include "game/player/brand_new.h"
#include "game/player/local_saving.h"

namespace game {

REGISTER_COMPONENT(Page_Camp);

void Page_Camp::CheckTicker() {
    const BrandNew& badges = LocalSaving::GetBrandNew();
    UiTicker::SetTicker(TickerType::NewStructure, !badges.l_newStructure.empty());
    UiTicker::SetTicker(TickerType::NewConsumable, !badges.l_newConsumable.empty());
    UiTicker::SetTicker(TickerType::NewBg, !badges.l_newBg.empty());
}

}  // namespace game
