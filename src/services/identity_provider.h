#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "services/backend/replies.h"

namespace services {

class BackendClient;
class DeviceSecrets;

// Who a provider says that the player is. Both texts are empty when the sign-in failed or was cancelled.
struct Identity {
    std::string token;
    std::string userId;
};

enum class CredentialState { Revoked, Authorized, NotFound, Transferred };

// A service that vouches for the player with a token, which the backend verifies. It answers once, on the
// main thread and in a later frame.
class IdentityProvider {
public:
    struct Request {
        // Fail rather than ask the player anything.
        bool silent = false;
        // For the providers that want them.
        std::string clientId;
        std::vector<std::string> permissions;
        std::string nonce;
    };
    using OnIdentity = std::function<void(const Identity&)>;
    // Given nothing when the provider could not tell.
    using OnState = std::function<void(std::optional<CredentialState>)>;

    virtual ~IdentityProvider() = default;

    virtual void SignIn(const engine::Tracked* owner, const Request& request, OnIdentity done) = 0;
    virtual void GetCredentialState(const engine::Tracked* owner, const Identity& identity, OnState done) = 0;
    virtual void SignOut() = 0;

    // Tokens kept from earlier sign-ins must no longer be used.
    engine::Signal<> credentialsRevoked;
};

// The game's own sign-in: a name and a passphrase that the backend checks. The device stays signed in, and
// gets new tokens without asking, until SignOut.
class LocalIdentityProvider : public IdentityProvider, private engine::Tracked {
public:
    enum class Intent { SignIn, Register };

    LocalIdentityProvider(BackendClient& backend, const DeviceSecrets& secrets)
        : backend_(backend), secrets_(secrets) {}

    void SignIn(const engine::Tracked* owner, const Request& request, OnIdentity done) override;
    void GetCredentialState(const engine::Tracked* owner, const Identity& identity, OnState done) override;
    void SignOut() override;

    // Asks the game to show its dialog, which ends with a Submit that succeeds or with Cancel.
    engine::Signal<> passphraseNeeded;
    void Submit(const engine::Tracked* owner, Intent intent, const std::string& name,
                const std::string& passphrase, OnStatus done);
    void Cancel();

private:
    void Ask(const Request& request, OnIdentity done);
    void AnswerWaiting(const Identity& identity);

    BackendClient& backend_;
    const DeviceSecrets& secrets_;
    std::vector<OnIdentity> waiting_;
};

}  // namespace services
