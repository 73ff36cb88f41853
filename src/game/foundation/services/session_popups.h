#pragma once

#include "game/player/server/session_dialogs.h"

namespace game {

// The backend session's dialogs as the kit draws them: the game's own sign-in, and the common dialog.
class SessionPopups final : public SessionDialogs {
public:
    static SessionPopups& Get();

    void AskPassphrase() override;
    void SayDuplicateConnection(const Tracked* owner, std::function<void()> read) override;
    void SayBlocked(const std::string& reason) override;
};

}  // namespace game
