#include "game/lobby_pages/ability/page_ability.h"

#include "game/foundation/widgets/ui_ticker.h"
#include "game/lobby/lobby.h"
#include "game/player/brand_new.h"
#include "game/player/hero_data.h"
#include "game/player/local_saving.h"

namespace game {

REGISTER_COMPONENT(Page_Ability);

void Page_Ability::CheckTicker() {
    const HeroData& growth = HeroData::info();
    UiTicker::SetTicker(TickerType::Growth, Lobby::IsOpen(PageType::Ability) && growth.l_ab3.empty());
    UiTicker::SetTicker(TickerType::SeasonGrowth, growth.sg.IsTicker());
    UiTicker::SetTicker(TickerType::Relics, !LocalSaving::GetBrandNew().l_newRelics.empty());
}

}  // namespace game
