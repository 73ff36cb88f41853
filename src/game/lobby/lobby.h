#pragma once

#include "game/lobby/scene_parent.h"
#include "game/player/player_types.h"

namespace game {

// The controller of the lobby scene.
class Lobby : public SceneParent {
public:
    // The battles after which a feature opens.
    static int GamesNeeded(TutoType feature);
};

}  // namespace game
