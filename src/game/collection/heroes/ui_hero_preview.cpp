/*
 * Builds a hero figure on the FigureView's stage, equips its items, then switches it to its lobby
 * form and keeps the node that returns.
 */
#include "game/collection/heroes/ui_hero_preview.h"

#include "engine/ui/image.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_units.h"

namespace game {

REGISTER_COMPONENT(UiHeroPreview);

void UiHeroPreview::Load(const Element& /*element*/) {
    trHero = node()->Get<FigureView>();
}

void UiHeroPreview::SetUi(UnitType heroType, int skinID, const std::vector<ItemData::Item>& items) {
    // Clears the previous figure first, so repeated calls do not pile up heroes on the stage.
    Init();
    Hero* hero = HeroUnits::InstantiateHero(heroType, trHero->stage(), skinID);
    hero->EquipItem(items);
    _hero = hero->SetLobby();
}

void UiHeroPreview::Init() {
    trHero->Clear();
    _hero = nullptr;
}

}  // namespace game
