/*
 * Signs the player in as a guest or through a provider, and looks after the account that results:
 * nickname, access token, linking, withdrawal and restoring. Both ways of signing in hand the
 * backend the callback built by SignInAnswer, which sends a good reply to LoginSuccess and a bad
 * one to LoginFailed. LoginSuccess must run before the caller hears of it, because it swaps the
 * stored record and drops the guild cache when the account differs.
 */
#include "engine/core/random.h"
#include "engine/scene/timers.h"
#include "game/player/local_saving.h"
#include "game/player/server/record_store.h"
#include "game/player/server/server_manager.h"
#include "game/player/server/session_dialogs.h"
#include "services/services.h"

namespace game {
namespace {

using services::Provider;
using services::Services;
using services::Status;
namespace errors = backend::errors;

constexpr int kNicknameTries = 3;
constexpr int kWithdrawalDays = 1;

// Such as 1234567ABC.
std::string RandomNickName() {
    constexpr int kSevenDigitsFrom = 1'000'000;
    constexpr int kLetters = 3;
    // Both ranges end one past the last wanted value: 10'000'000 keeps the number at seven digits,
    // and 'Z' + 1 lets Z itself be drawn.
    std::string nickname = std::to_string(Random::Shared().Range(kSevenDigitsFrom, kSevenDigitsFrom * 10));
    for (int i = 0; i < kLetters; ++i) {
        nickname += static_cast<char>(Random::Shared().Range('A', 'Z' + 1));
    }
    return nickname;
}

}  // namespace

void ServerManager::AccountGuestSignIn(Owner owner, OnSignIn success, OnWithdrawn withDraw) {
    // An account whose secret could not be kept would be lost at the next start.
    const std::optional<std::string> secret = Services::Get().secrets.ReadOrCreate("Guest");
    if (!secret) {
        // Answered a frame later, so that the callback does not run while the caller is still
        // inside this call; the code is empty because the backend was never asked.
        Timer::NextFrame(owner, [success] { success(false, ""); });
        return;
    }
    plugin().GuestSignIn(this, *secret, SignInAnswer(owner, std::move(success), std::move(withDraw)));
}

void ServerManager::AccountSocialSignIn(const std::string& token, Provider accountType, Owner owner,
                                        OnSignIn success, OnWithdrawn withDraw) {
    plugin().ProviderSignIn(this, accountType, token,
                            SignInAnswer(owner, std::move(success), std::move(withDraw)));
}

void ServerManager::LoginPeerloom(const std::string& token, Owner owner, OnSignIn success,
                                  OnWithdrawn withDraw) {
    AccountSocialSignIn(token, Provider::Peerloom, owner, std::move(success), std::move(withDraw));
}

services::OnReply<services::SignInValues> ServerManager::SignInAnswer(Owner owner, OnSignIn success,
                                                                      OnWithdrawn withDraw) {
    // Only the callbacks are tied to the caller's owner. The request itself belongs to the
    // manager, so a screen that closes early does not keep the account from being switched.
    success = Owned(owner, std::move(success));
    withDraw = Owned(owner, std::move(withDraw));
    return [=, this](const services::Reply<services::SignInValues>& reply) {
        if (reply.ok()) {
            LoginSuccess(reply.value);
            success(true, "");
        } else {
            LoginFailed(reply, success, withDraw);
        }
    };
}

void ServerManager::LoginSuccess(const services::SignInValues& values) {
    // exchange stores the new id and returns the old one, so signing in to the same account again
    // keeps its store and guild cache.
    if (std::exchange(_UserUniqueID, values.uuid) != values.uuid) {
        // Nothing of the account before may be shown, or saved, as this one's.
        store_->SwitchAccount(values.uuid);
        guild.reset();
        LocalSaving::SetNull();
    }
    // The backend may have been out of reach when the time was first asked for.
    RefreshServerTime();
    // A listener that throws must not stop the steps after it: the free nickname and the caller's
    // success.
    Guarded("a listener of the nickname", [&] { SetNick(values.nickname); });
    if (values.nickname == backend::kUnset) {
        GiveFreeNickname(kNicknameTries);
    }
}

void ServerManager::GiveFreeNickname(int tries) {
    if (tries <= 0) {
        return;
    }
    const std::string nickname = RandomNickName();
    // A failure, whatever its cause, uses up a try and draws a new name: 3, 2, 1, then it stops at
    // 0. The nickname then stays unset until a later sign-in reports kUnset again.
    AccountNicknamePut(nickname, this, [this, tries, nickname](const ServerCallBack& result) {
        if (result.success) {
            SetNick(nickname);
        } else {
            GiveFreeNickname(tries - 1);
        }
    });
}

void ServerManager::LoginFailed(const services::Reply<services::SignInValues>& reply, const OnSignIn& success,
                                const OnWithdrawn& withDraw) {
    // Copies the code and the callback, since BlockReason may run this after `reply` is gone.
    const auto failed = [success, code = reply.errorCode] { success(false, code); };
    // Ends in withDraw alone, without success being called. A withdrawn account that came without
    // its key counts as a plain failure.
    if (reply.Is(errors::kWithdrawn) && !reply.value.WithdrawalKey.empty()) {
        withDraw(reply.value.WithdrawalKey);
    } else if (reply.Is(errors::kBlocked) && !reply.value.BlockKey.empty()) {
        BlockReason(reply.value.BlockKey, failed);
    } else {
        failed();
    }
    AccountTokenRefresh(this, [](const Status&) {});
}

void ServerManager::BlockReason(const std::string& blockKey, std::function<void()> failed) {
    plugin().BlockReason(this, blockKey, [failed = std::move(failed)](const auto& reply) {
        // Only an empty list reports the failed sign-in to the caller; otherwise the dialogs are
        // the whole answer.
        if (reply.value.empty()) {
            failed();
        }
        for (const services::BlockEntry& entry : reply.value) {
            // front() on an empty list is undefined, hence the check. Reason "spam" with services
            // "chat" and "shop" shows "spam" above "chat".
            const std::string service = entry.Services.empty() ? "" : entry.Services.front();
            SessionDialogs::Get().SayBlocked(entry.Reason + "\n" + service);
        }
    });
}

void ServerManager::AccountSocialChange(const std::string& token, Provider accountType, Owner owner,
                                        services::OnStatus callBack) {
    plugin().Link(owner, accountType, token, std::move(callBack));
}

void ServerManager::OpenAppleID(Owner owner, services::OnStatus callBack) {
    Services::Get()
        .IdentityOf(Provider::Apple)
        .SignIn(owner, {}, [owner, callBack = std::move(callBack)](const services::Identity& identity) {
            // No token means no identity to link, so this ends here as a bad credential without
            // asking the backend.
            if (identity.token.empty()) {
                callBack(Status{std::string(errors::kBadCredential.code)});
            } else {
                instance().AccountSocialChange(identity.token, Provider::Apple, owner, callBack);
            }
        });
}

void ServerManager::AccountNicknamePut(const std::string& nickname, Owner owner,
                                       Callback<const ServerCallBack&> callBack) {
    // Leaves the nickname in memory alone; GiveFreeNickname calls SetNick itself once this
    // succeeds.
    plugin().SetNickname(owner, nickname, [callBack = std::move(callBack)](const Status& status) {
        callBack({status.ok(), status.errorCode});
    });
}

void ServerManager::AccountTokenRefresh(Owner owner, services::OnStatus callBack) {
    plugin().RefreshToken(owner, [callBack = std::move(callBack)](const Status& status) {
        if (!status.ok()) {
            Log::Info("Refreshing the access token failed with {}", status.errorCode);
        }
        callBack(status);
    });
}

void ServerManager::WithDrawal(Owner owner, Callback<bool> callBack) {
    plugin().Withdraw(owner, kWithdrawalDays,
                      [callBack = std::move(callBack)](const Status& status) { callBack(status.ok()); });
}

void ServerManager::WithDrawalRestore(const std::string& restoreKey, Owner owner,
                                      Callback<const std::string&> callBack) {
    plugin().Restore(owner, restoreKey, [callBack = std::move(callBack)](const auto& reply) {
        if (!reply.ok()) {
            Log::Warning("Restoring the account failed with {}", reply.errorCode);
        }
        callBack(reply.value);
    });
}

}  // namespace game
