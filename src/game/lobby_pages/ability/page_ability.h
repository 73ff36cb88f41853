#pragma once

#include "game/lobby/shell/lobby_page.h"

namespace game {

// The ability grid, season growth and relics. CheckTicker sets the red dots of this page's features.
class Page_Ability : public LobbyPage {
public:
    static void CheckTicker();
};

}  // namespace game
