/*
 * Declares pet texts and sprites over the shared grade looks.
 */
#pragma once

#include <string>
#include "game/catalogue/player_types.h"
#include "game/catalogue/unit_type.h"
#include "game/display/grade_display.h"

namespace game {

// How pets read and look.
class PetDisplay : public GradeDisplay<PetGrade> {
public:
    static std::string GetName(UnitType t, PetGrade g);
    static std::string GetExplain(UnitType t);
    static std::string GetIcon(UnitType t);
    // Forwards to GetIcon, so a change there changes the lobby sprite too.
    static std::string GetLobbyIcon(UnitType t) { return GetIcon(t); }
};

}  // namespace game
