#pragma once

#include "game/lobby/shell/lobby_page.h"

namespace game {

// The houses and the background of the camp. CheckTicker sets the red dots of this page's features.
class Page_Camp : public LobbyPage {
public:
    static void CheckTicker();
};

}  // namespace game
