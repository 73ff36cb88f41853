#pragma once

#include "game/lobby/shell/lobby_page.h"

namespace game {

// The selected hero's items, towers and pets. CheckTicker sets the red dots of this page's features.
class Page_Inventory : public LobbyPage {
public:
    static void CheckTicker();
};

}  // namespace game
