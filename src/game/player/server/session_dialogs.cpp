/*
 * Keeps the one dialogs object the session speaks to; while none is named, calls go to an object
 * that does nothing.
 */
#include "game/player/server/session_dialogs.h"

namespace game {
namespace {

class NoDialogs final : public SessionDialogs {
    void AskPassphrase() override {}
    void SayDuplicateConnection(const Tracked*, std::function<void()>) override {}
    void SayBlocked(const std::string&) override {}
};

// Not owned; pass null to Answer before destroying it.
SessionDialogs* answering = nullptr;

}  // namespace

SessionDialogs& SessionDialogs::Get() {
    static NoDialogs none;
    return answering ? *answering : none;
}

void SessionDialogs::Answer(SessionDialogs* dialogs) {
    answering = dialogs;
}

}  // namespace game
