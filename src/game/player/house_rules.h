#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include "game/catalogue/player_types.h"
#include "game/catalogue/unit_type.h"
#include "game/player/house_data.h"

namespace game {

// The player's furnishings as the heroes' camps hold them, and which of them can be merged.
class HouseRules {
public:
    // The houses in the hero's filled camp slots; a house that is gone leaves a gap.
    static std::vector<std::optional<HouseData::House>> GetEquips(UnitType t);
    // The background among the ids of a camp's slots, or the default one.
    static HouseType GetEquipBG(const std::vector<std::int64_t>& equips);
    // The unlocked houses of that grade, in sets of NEED_MIX of one type.
    static std::vector<std::vector<HouseData::House>> GetMixAbleList(
        const std::vector<HouseData::House>& allDatum, HouseGrade grade);
    static bool IsAbleToMix(HouseGrade g);
};

}  // namespace game
