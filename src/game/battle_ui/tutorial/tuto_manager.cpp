#include "game/battle_ui/tutorial/tuto_manager.h"

#include "game/battle/control/game_manager.h"

namespace game {

bool TutoManager::IsTuto(const std::vector<int>& stages) {
    return GameManager::MapType() == MapType::Tuto && std::ranges::count(stages, GameManager::Stage()) > 0;
}

}  // namespace game
