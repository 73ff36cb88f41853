#pragma once

#include "game/lobby/shell/lobby_page.h"

namespace game {

// The pages beside the game page and the shop. Each CheckTicker sets the red dots of that page's features.

// The selected hero's items, towers and pets.
class Page_Inventory : public LobbyPage {
public:
    static void CheckTicker();
};

// The ability grid, season growth and relics.
class Page_Ability : public LobbyPage {
public:
    static void CheckTicker();
};

// The houses and the background of the camp.
class Page_Camp : public LobbyPage {
public:
    static void CheckTicker();
};

}  // namespace game
