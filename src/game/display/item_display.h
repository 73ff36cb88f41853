#pragma once

#include <string>
#include "game/catalogue/item_types.h"
#include "game/foundation/prelude.h"

namespace game {

// How the hero's equipment reads and looks: names, explanations, grades' names and colours, and sprites.
class ItemDisplay {
public:
    // Sprite names. Type None has no icon.
    static std::string GetItemIcon(ItemType type);
    static std::string GetItemGradeSprite(ItemGrade grade);
    static std::string GetName(ItemType type);
    static std::string GetName(ItemType type, ItemGrade grade);
    static std::string GetItemExplain(ItemType type);
    static std::string GetItemRangeName(RangeType rangeType);
    static std::string GetItemSortName(ItemSort sort);
    // Empty, or white, for a grade that does not exist.
    static std::string GetItemGradeName(ItemGrade grade);
    static std::string GetItemGradeColorString(ItemGrade grade);
    static Color GetGradeColor(ItemGrade grade);
};

}  // namespace game
