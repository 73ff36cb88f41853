#pragma once

#include "game/transactions/api.h"

namespace game {

// Hands in the result that a battle has left. The request outlives any scene, and there is never more than
// one under way, so a battle is neither lost nor paid twice.
class PendingResult {
public:
    // There must be a result waiting. Success forgets it; after a failure it goes on waiting. A second
    // caller hears the answer to the request that is already under way.
    static void Submit(const Tracked* owner, ApiListener::Callback callBack);
};

}  // namespace game
