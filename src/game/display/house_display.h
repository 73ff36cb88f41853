/*
 * Declares the texts and sprites of furnishings on top of the shared grade looks.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "game/catalogue/player_types.h"
#include "game/display/grade_display.h"

namespace game {

// How camp furnishings read and look.
class HouseDisplay : public GradeDisplay<HouseGrade> {
public:
    static std::string GetBGSprite(const std::vector<std::int64_t>& equips);

    static std::string GetName(HouseType t, HouseGrade g);
    static std::string GetExplain(HouseType t);
    static std::string GetIcon(HouseType t);
    // Forwards to GetIcon; GetBGSprite calls this one, so a different lobby sprite would change
    // backgrounds too.
    static std::string GetLobbyIcon(HouseType t) { return GetIcon(t); }
};

}  // namespace game
