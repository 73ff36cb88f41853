/*
 * Signs the player in with a key kept on the device, and turns to the passphrase dialog when there
 * is no key or the backend refuses it. A sign-in that has to ask parks its callback in waiting_,
 * and a Submit that succeeds or a Cancel answers the parked callbacks together. Submit stores the
 * key that a later SignIn renews from, and SignOut removes it.
 */
#include "services/identity_provider.h"

#include "engine/scene/timers.h"
#include "services/backend/backend_client.h"
#include "services/device_secrets.h"

namespace services {
namespace {

constexpr std::string_view kDeviceKey = "SignIn";

}  // namespace

void LocalIdentityProvider::SignIn(const engine::Tracked* owner, const Request& request, OnIdentity done) {
    // The renewal and the timers below run in the name of this provider, so the caller's owner has
    // to travel with the callback itself.
    done = engine::Owned(owner, std::move(done));
    const auto key = secrets_.Read(kDeviceKey);
    if (!key) {
        Ask(request, std::move(done));
        return;
    }
    backend_.RenewIdentity(this, *key, [this, request, done](const Reply<IdentityValues>& reply) {
        // Only a refused key is deleted. After any other failure it stays, and the next sign-in
        // can try it again.
        if (reply.Is(backend::errors::kBadCredential)) {
            secrets_.Delete(kDeviceKey);
            Ask(request, done);
        } else {
            done({reply.value.token, reply.value.id});
        }
    });
}

void LocalIdentityProvider::GetCredentialState(const engine::Tracked* owner, const Identity& identity,
                                               OnState done) {
    backend_.CheckIdentity(owner, identity.token, [done = std::move(done)](const Status& status) {
        if (status.ok()) {
            done(CredentialState::Authorized);
        } else if (status.Is(backend::errors::kBadCredential)) {
            done(CredentialState::NotFound);
        } else {
            // Any other failure says nothing about the token, so it must not pass for NotFound.
            done(std::nullopt);
        }
    });
}

void LocalIdentityProvider::SignOut() {
    if (const auto key = secrets_.Read(kDeviceKey)) {
        secrets_.Delete(kDeviceKey);
        // Should this not arrive, the key expires unused: its only copy is gone.
        backend_.SignOutIdentity(this, *key, [](const Status&) {});
    }
    // Nor may the session that the identity signed in to go on: its tokens are revoked on the service.
    backend_.EndSession(this, [](const Status&) {});
    // Raised without waiting for either answer, and also when no key was stored.
    credentialsRevoked();
}

void LocalIdentityProvider::Submit(const engine::Tracked* owner, Intent intent, const std::string& name,
                                   const std::string& passphrase, OnStatus done) {
    // A refused attempt leaves the waiting sign-ins parked, so the dialog can submit again.
    const auto answered = [this, done = std::move(done)](const Reply<IdentityValues>& reply) {
        // An answer that comes after Cancel signs nobody in.
        if (reply.ok() && !waiting_.empty()) {
            secrets_.Write(kDeviceKey, reply.value.device_key);
            AnswerWaiting({reply.value.token, reply.value.id});
        }
        // The dialog hears the result whatever it is, and ahead of the waiting sign-ins, whose
        // answers come a frame later.
        done(reply);
    };
    if (intent == Intent::Register) {
        backend_.RegisterIdentity(owner, name, passphrase, answered);
    } else {
        backend_.SignInIdentity(owner, name, passphrase, answered);
    }
}

void LocalIdentityProvider::Cancel() {
    AnswerWaiting({});
}

void LocalIdentityProvider::Ask(const Request& request, OnIdentity done) {
    // With nobody listening to the signal, no Submit or Cancel would follow and the callback would
    // stay parked, so it is answered with an empty identity.
    if (request.silent || passphraseNeeded.IsEmpty()) {
        engine::Timer::NextFrame(this, [done = std::move(done)] { done({}); });
        return;
    }
    waiting_.push_back(std::move(done));
    // Only the first to wait raises the signal: a second sign-in asked for meanwhile joins the
    // same dialog and shares its answer.
    if (waiting_.size() == 1) {
        passphraseNeeded();
    }
}

void LocalIdentityProvider::AnswerWaiting(const Identity& identity) {
    // The list is emptied before anyone is answered, so the next sign-in that has to ask counts as
    // the first again.
    for (OnIdentity& done : std::exchange(waiting_, {})) {
        engine::Timer::NextFrame(this, [done = std::move(done), identity] { done(identity); });
    }
}

}  // namespace services
