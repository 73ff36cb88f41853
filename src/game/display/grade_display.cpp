/*
 * Turns pet, house and relic grades into item grades by number and lets ItemDisplay answer, so all
 * these grade enums must number their grades alike.
 */
#include "game/display/grade_display.h"

#include "game/catalogue/grade_rules.h"
#include "game/display/item_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/text_format.h"

#include <type_traits>

namespace game {

template <class Grade>
std::string GradeDisplay<Grade>::GetGradeName(Grade g) {
    // This is an ordinary if, compiled for each grade type, so pet and house grades need a
    // Legendary enumerator too, though relics alone take this text.
    if (std::is_same_v<Grade, RelicsGrade> && g == Grade::Legendary) {
        return Lan::Get("ItemGrade_Legendary");
    }
    return ItemDisplay::GetItemGradeName(ItemGrade{ToInt(g)});
}

template <class Grade>
std::string GradeDisplay<Grade>::GetGradeColorString(Grade g) {
    return ItemDisplay::GetItemGradeColorString(ItemGrade{ToInt(g)});
}

template <class Grade>
Color GradeDisplay<Grade>::GetGradeColor(Grade g) {
    return ItemDisplay::GetGradeColor(ItemGrade{ToInt(g)});
}

template <class Grade>
std::string GradeDisplay<Grade>::GetGradeSprite(Grade g) {
    return ItemDisplay::GetItemGradeSprite(ItemGrade{ToInt(g)});
}

template <class Grade>
std::string GradeDisplay<Grade>::GetGradeTag(Grade g) {
    return Colored("[" + GetGradeName(g) + "]", GetGradeColorString(g));
}

template class GradeRules<PetGrade, Chart::Chart_PetGrade>;
template class GradeRules<HouseGrade, Chart::Chart_HousingGrade>;
template class GradeRules<RelicsGrade, Chart::Chart_RelicsGrade>;

// The member bodies are defined here and not in the header, so a new grade type needs its own
// instantiation here to link.
template class GradeDisplay<PetGrade>;
template class GradeDisplay<HouseGrade>;
template class GradeDisplay<RelicsGrade>;

}  // namespace game
