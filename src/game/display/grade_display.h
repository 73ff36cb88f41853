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
    // As the item grades': the colour of a name in a text, the grade's own colour, and the first as a Color.
    static std::string GetGradeColorString(Grade g);
    static Color GetGradeColor(Grade g);
    static Color GetGradeTextColor(Grade g);
    static std::string GetGradeSprite(Grade g);

protected:
    // The grade's name in brackets, in its colour.
    static std::string GetGradeTag(Grade g);
};

}  // namespace game
