/*
 * Opens the dialogs that the backend session asks for: the sign-in form for a passphrase, the
 * common dialog for notices. It holds no state, so one static instance is enough.
 */
#include "game/foundation/services/session_popups.h"

#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/services/popup_sign_in.h"

namespace game {

SessionPopups& SessionPopups::Get() {
    static SessionPopups popups;
    return popups;
}

void SessionPopups::AskPassphrase() {
    Popup_SignIn::Show();
}

void SessionPopups::SayDuplicateConnection(const Tracked* owner, std::function<void()> read) {
    Popup_Common::Show("Duplicate connection has been detected.")
        ->SetBtn(true, false)
        ->AddCallBack(owner, std::move(read));
}

void SessionPopups::SayBlocked(const std::string& reason) {
    Popup_Common::Show(reason);
}

}  // namespace game
