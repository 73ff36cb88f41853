/*
 * Turns the player's saved state into red dots on the lobby's features. Each CheckTicker reads the
 * saved data afresh and passes both outcomes to UiTicker, so a repeated call also clears a dot
 * whose reason has gone. Nothing is kept between calls.
 */
#include "game/lobby_pages/pages.h"

#include "game/foundation/widgets/ui_ticker.h"
#include "game/lobby/lobby.h"
#include "game/player/brand_new.h"
#include "game/player/hero_data.h"
#include "game/player/local_saving.h"

namespace game {

REGISTER_COMPONENT(Page_Inventory);
REGISTER_COMPONENT(Page_Ability);
REGISTER_COMPONENT(Page_Camp);

void Page_Inventory::CheckTicker() {
    const BrandNew& badges = LocalSaving::GetBrandNew();
    UiTicker::SetTicker(TickerType::NewItem, !badges.l_newItem.empty());
    UiTicker::SetTicker(TickerType::NewTower, !badges.l_newTower.empty());
    UiTicker::SetTicker(TickerType::NewPet, !badges.l_newPet.empty());
}

void Page_Ability::CheckTicker() {
    const HeroData& growth = HeroData::info();
    // Two conditions must hold: the Ability page is open to the player and l_ab3 is empty. The
    // first entry in l_ab3 clears the dot.
    UiTicker::SetTicker(TickerType::Growth, Lobby::IsOpen(PageType::Ability) && growth.l_ab3.empty());
    UiTicker::SetTicker(TickerType::SeasonGrowth, growth.sg.IsTicker());
    UiTicker::SetTicker(TickerType::Relics, !LocalSaving::GetBrandNew().l_newRelics.empty());
}

void Page_Camp::CheckTicker() {
    const BrandNew& badges = LocalSaving::GetBrandNew();
    UiTicker::SetTicker(TickerType::NewStructure, !badges.l_newStructure.empty());
    UiTicker::SetTicker(TickerType::NewConsumable, !badges.l_newConsumable.empty());
    UiTicker::SetTicker(TickerType::NewBg, !badges.l_newBg.empty());
}

}  // namespace game
