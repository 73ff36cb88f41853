/*
 * Signs in with Apple, asking the player only when the stored token and user id can't be used
 * again. SignIn reads the pair from the device's secrets and has Apple check it; if it is
 * incomplete or not authorized, SignInAfresh starts a new sign-in and stores what that yields. A
 * revoked credential deletes the pair through DeleteKey.
 */
#include "game/foundation/services/apple_login.h"

#include "backend/secrets.h"
#include "services/services.h"

namespace game {
namespace {

using backend::RandomHex;
using services::CredentialState;
using services::Services;

services::IdentityProvider& Apple() {
    return Services::Get().IdentityOf(services::Provider::Apple);
}

std::string NewGuid() {
    return fmt::format("{}-{}-{}-{}-{}", RandomHex(4), RandomHex(2), RandomHex(2), RandomHex(2),
                       RandomHex(6));
}

}  // namespace

void AppleLogin::OnCreate() {
    Apple().credentialsRevoked.Add(this, DeleteKey);
}

void AppleLogin::SignIn(const Tracked* owner, Callback callBack) {
    // Wrapped once here, so that both the stored and the fresh path answer through the same
    // owner-bound callback.
    callBack = Owned(owner, std::move(callBack));
    const auto token = Services::Get().secrets.Read(AppleIdentityToken);
    const auto userId = Services::Get().secrets.Read(AppleUserIdKey);
    if (!token || !userId) {
        SignInAfresh(callBack);
        return;
    }
    Apple().GetCredentialState(this, {*token, *userId}, [=, this](std::optional<CredentialState> state) {
        if (state == CredentialState::Authorized) {
            callBack(*token, *userId);
            return;
        }
        if (!state) {
            Log::Warning("Error while trying to get credential state of the Apple sign-in");
        }
        // Reached for every state but Authorized, and also when the check itself failed and gave
        // no state. The stored pair is then given up, so the next SignIn does not try it again.
        DeleteKey();
        SignInAfresh(callBack);
    });
}

void AppleLogin::SignInAfresh(Callback callBack) {
    Apple().SignIn(this, {.nonce = GenerateNonce(NewGuid())},
                   [callBack = std::move(callBack)](const services::Identity& identity) {
                       // A failed or cancelled sign-in has an empty token and stores nothing, but
                       // the caller is still answered below.
                       if (!identity.token.empty()) {
                           Services::Get().secrets.Write(AppleIdentityToken, identity.token);
                           Services::Get().secrets.Write(AppleUserIdKey, identity.userId);
                       }
                       callBack(identity.token, identity.userId);
                   });
}

std::string AppleLogin::GenerateNonce(const std::string& _rawNonce) {
    return backend::Sha256(_rawNonce);
}

void AppleLogin::DeleteKey() {
    Services::Get().secrets.Delete(AppleIdentityToken);
    Services::Get().secrets.Delete(AppleUserIdKey);
}

}  // namespace game
