#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/prelude.h"

#include <string>

namespace game {

// How the eight grades of pets, houses and relics read and look.
template <class Grade>
class GradeDisplay {
public:
    // Empty, or white, for a number that is no grade.
    static std::string GetGradeName(Grade g);
    static std::string GetGradeColorString(Grade g);
    static Color GetGradeColor(Grade g);
    static std::string GetGradeSprite(Grade g);

protected:
    // The grade's name in brackets, in its colour.
    static std::string GetGradeTag(Grade g);
};

}  // namespace game
