#pragma once

#include <functional>

#include "game/foundation/prelude.h"

namespace game {

// Entering a friend's code mails the friend first and pays the player second. Between the two, the payment
// is kept on this device for the signed-in account, so that neither the reward nor the week's lock is lost
// if it fails; the invitation popup finishes it when it next opens.
class PendingInvite {
public:
    static bool Has();
    static void Set();
    // Pays the invitation reward and shows it. A failure offers to try again; declined, it waits for the
    // next time. `done` hears whether it was paid, unless `owner` goes first.
    static void Claim(const Tracked* owner, std::function<void(bool)> done = {});
};

}  // namespace game
