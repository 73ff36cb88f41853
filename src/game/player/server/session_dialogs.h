#pragma once

#include <functional>
#include <string>

#include "game/foundation/prelude.h"

namespace game {

// The dialogs of the backend's session, which the screens' kit draws: the game names them at its start, and
// until it has, the session shows nothing.
class SessionDialogs {
public:
    virtual ~SessionDialogs() = default;

    // The game's own sign-in, when the device's identity needs a name and a passphrase.
    virtual void AskPassphrase() = 0;
    // Another device has signed in to this account; `read` runs, while `owner` lives, once the player has
    // seen it.
    virtual void SayDuplicateConnection(const Tracked* owner, std::function<void()> read) = 0;
    // Why the backend has blocked the account.
    virtual void SayBlocked(const std::string& reason) = 0;

    static SessionDialogs& Get();
    // Takes the place of the ones before; null goes back to none.
    static void Answer(SessionDialogs* dialogs);
};

}  // namespace game
