/*
 * Draws the sort of a dropped item by lot, from four equal base weights that the battle's stats
 * raise.
 */
#include "game/battle/objects/drop_rules.h"

#include "game/battle/stats/stat_manager.h"
#include "game/foundation/main_ui_helper.h"

namespace game {

ItemSort DropRules::GetItemSort() {
    constexpr int kBaseWeight = 25;
    std::vector<int> weights;
    // Must follow the order of ItemSort from MainWeapon on, because the picked index is added to
    // that value. A bonus of 15 on the second gives 25, 40, 25, 25, so it comes up 40 times in
    // 115.
    for (const StatType bonus :
         {StatType::Drop_MainWeapon, StatType::Drop_SubWeapon, StatType::Drop_Etc, StatType::Drop_Helmet}) {
        weights.push_back(kBaseWeight + static_cast<int>(StatManager::GetStat(bonus, 0, 0)));
    }
    return ItemSort{ToInt(ItemSort::MainWeapon) + MainUiHelper::Pick_Among_Possibility(weights)};
}

}  // namespace game
