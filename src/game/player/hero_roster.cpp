/*
 * Chooses heroes for a battle out of the live list in HeroData.
 */
#include "game/player/hero_roster.h"

#include "game/catalogue/unit_type.h"
#include "game/foundation/chart.h"
#include "game/player/catalogue.h"

namespace game {

std::vector<HeroData::Hero> HeroRoster::PickRandHero(int count) {
    std::vector<HeroData::Hero>& owned = HeroData::info().l_h;
    // This works on a reference, so heroes without a Chart_Hero row leave HeroData itself, not
    // just this pick.
    std::erase_if(owned, [](const HeroData::Hero& hero) {
        return !ChartManager::IsIDExist(Chart::Chart_Hero, hero.t);
    });
    return PickOrLend(
        owned, count,
        {{UnitType::Hero_1, 1}, {UnitType::Hero_2, 1}, {UnitType::Hero_3, 1}, {UnitType::Hero_4, 1}});
}

}  // namespace game
