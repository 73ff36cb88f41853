#pragma once

#include <string>

#include "game/catalogue/unit_type.h"

namespace game {

struct Buff_Select;

// How a card of the battle's upgrades reads, and its picture.
class BuffDisplay {
public:
    static std::string GetBuffElementIcon(const Buff_Select& card);
    static std::string GetBuffExplain(const Buff_Select& card);
    // With the numbers highlighted.
    static std::string GetExplain(const Buff_Select& card);
    // The explanation of the tower's upgrade card at that index.
    static std::string GetTowerAbilityExplain(UnitType type, int idx);
};

}  // namespace game
