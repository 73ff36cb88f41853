/*
 * Remembers in Preferences that an invitation reward is owed, and pays it through the API. Claim
 * does nothing without that mark and removes it only after a success, so a payment that failed can
 * be tried again later.
 */
#include "game/progression/invite/pending_invite.h"

#include "engine/platform/preferences.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// The user's ID is part of the key, so accounts on one device do not share the mark.
std::string Key() {
    return "invite_pending_" + ServerManager::UserUniqueID();
}

}  // namespace

bool PendingInvite::Has() {
    return Preferences::HasKey(Key());
}

void PendingInvite::Set() {
    Preferences::SetInt(Key(), 1);
    Preferences::Save();
}

void PendingInvite::Claim(const Tracked* owner, std::function<void(bool)> done) {
    // Shared by all callers: a second claim during the first returns at once, and its `done` is
    // not called.
    static bool underWay = false;
    if (underWay || !Has()) {
        return;
    }
    underWay = true;
    if (!done) {
        done = [](bool) {};
    }
    const std::function<void(bool)> finish = [done = Owned(owner, std::move(done))](bool paid) mutable {
        // Cleared before `done` runs, so that `done` may itself start a claim.
        underWay = false;
        done(paid);
    };
    // It goes on if the screen that asked for it closes.
    const Tracked* server = &ServerManager::instance();
    PopUpManager::Network(true);
    API::InviteCode(ServerManager::GetServerTime(),
                    {server, [server, owner, finish](const ApiCallBack& result) mutable {
                         PopUpManager::Network(false);
                         if (!result.success) {
                             ShopPopups::NetworkError(
                                 server,
                                 [owner, finish]() mutable {
                                     // Without this the new call would take the failed one for
                                     // still running and return.
                                     underWay = false;
                                     Claim(owner, finish);
                                 },
                                 [finish]() mutable { finish(false); });
                             return;
                         }
                         Preferences::DeleteKey(Key());
                         Preferences::Save();
                         ShopPopups::ShowRewardPopup(result.listRewards);
                         finish(true);
                     }});
}

}  // namespace game
