#pragma once

#include "game/catalogue/player_types.h"

namespace game {

// When each feature of the lobby opens: after so many battles, at an account level, or from a normal stage
// on. A feature that has no such threshold needs 0, and so is open.
class Unlocks {
public:
    static int GamesNeeded(TutoType feature);
    static int LvNeeded(TutoType feature);
    static int NormalStageNeeded(TutoType feature);

    // The first feature that opens at exactly that many battles, or at that level; None when there is none.
    static TutoType OpenedByGames(int games);
    static TutoType OpenedByLv(int level);

    static bool IsOpen(TutoType feature);
    static bool IsLvOpen(TutoType feature);
    static bool IsNormalStageOpen(TutoType feature);
};

}  // namespace game
