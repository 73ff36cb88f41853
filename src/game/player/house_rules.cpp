/*
 * Matches the player's house list against the saved camp slots and locks, working out each answer
 * afresh on every call.
 */
#include "game/player/house_rules.h"

#include "game/catalogue/house_helper.h"
#include "game/player/brand_new.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

std::vector<std::optional<HouseData::House>> HouseRules::GetEquips(UnitType t) {
    return EntriesInSlots(HouseData::info().l_h, LocalSaving::GetInventory().GetEquipHouse(t));
}

// Expects a slot list padded up to BG_SLOT, as at() throws on a shorter one. An id with no house
// behind it falls back to _301.
HouseType HouseRules::GetEquipBG(const std::vector<std::int64_t>& equips) {
    const HouseData::House* background = HouseData::info().GetHouse(equips.at(Inventory::BG_SLOT));
    return background ? background->t : HouseType::_301;
}

std::vector<std::vector<HouseData::House>> HouseRules::GetMixAbleList(
    const std::vector<HouseData::House>& allDatum, HouseGrade grade) {
    return MergeSets(allDatum, grade, LocalSaving::GetBrandNew().l_lockHouse, HouseHelper::NEED_MIX);
}

// Looks at every owned house, whereas GetMixAbleList judges just the list it is given.
bool HouseRules::IsAbleToMix(HouseGrade g) {
    return !GetMixAbleList(HouseData::info().l_h, g).empty();
}

}  // namespace game
