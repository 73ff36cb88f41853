#pragma once

#include "game/battle/control/game_manager.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"

namespace game {

// Whether the player lets this battle's mode play itself.
inline bool IsAutoPlay() {
    return LocalSaving::GetOption().GetAuto(GameManager::MapType());
}

}  // namespace game
