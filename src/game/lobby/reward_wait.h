#pragma once

#include "game/transactions/api.h"

namespace game {

// Blocks all input until the transaction that is given this listener has ended. Success runs `granted` and
// shows the rewards; failure shows the network-error toast.
ApiListener WaitForRewards(const Tracked* owner, std::function<void()> granted = {});

}  // namespace game
