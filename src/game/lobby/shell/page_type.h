#pragma once

#include "engine/core/enum.h"

namespace game {

// The lobby's pages from left to right; Max is no page. Also the "Move_Page" column of Chart_Quest.
ENGINE_ENUM(PageType, Inventory, Ability, Game, Camp, Shop, Max);

}  // namespace game
