/*
 * Signs the player in as a guest or through a provider, links a provider to the account, and
 * stores the login type. A provider's flow yields a token; SignInWith or LinkWith turns it into a
 * server call, and SignedInAs or LinkAnswer turns the server's answer into the caller's callback.
 * Google signs in by a path of its own, because its token is cached in _gToken and _gUid and a
 * stale one gets a second try. The public entry points bind the callback to its owner, while the
 * steps between belong to the ServerManager.
 */
#include "game/foundation/services/login_manager.h"

#include "engine/platform/preferences.h"
#include "game/foundation/constant.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/services/apple_login.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"
#include "services/services.h"

namespace game {
namespace {

using services::Provider;
using services::Services;
using OnLinked = std::function<void(bool)>;

constexpr std::string_view kLoginKey = "Login";

// A flow outlasts the screen that began it, so its steps belong to the wrapper.
ServerManager* Server() {
    return &ServerManager::instance();
}

void StoreLoginType(LoginType loginType) {
    Preferences::SetInt(kLoginKey, ToInt(loginType));
    Preferences::Save();
}

void Peerloom(const LoginManager::OnToken& callBack) {
    Services::Get()
        .IdentityOf(Provider::Peerloom)
        .SignIn(
            Server(), {.permissions = {"public_profile", "email"}},
            [callBack](const services::Identity& identity) { callBack(identity.token, identity.userId); });
}

// Wraps the caller's callback for the server. The login type is stored only on success, so a
// failed try leaves the earlier one in place, and the user id is passed on only then too.
ServerManager::OnSignIn SignedInAs(LoginType loginType, const std::string& userId,
                                   const LoginManager::OnSignIn& success) {
    return [=](bool signedIn, const std::string& errorCode) {
        if (signedIn) {
            StoreLoginType(loginType);
        }
        success(signedIn, signedIn ? userId : "", errorCode);
    };
}

// Takes a provider's token to the backend.
LoginManager::OnToken SignInWith(LoginType loginType, const LoginManager::OnSignIn& success) {
    return [=](const std::string& token, const std::string& userId) {
        const ServerManager::OnSignIn answer = SignedInAs(loginType, userId, success);
        // No token means that the provider's sign-in failed or was cancelled: the server is not
        // asked, and the caller gets false with an empty error code.
        if (token.empty()) {
            answer(false, "");
        } else if (loginType == LoginType::Peerloom) {
            Server()->LoginPeerloom(token, Server(), answer, LoginManager::TryWithDrawRestore);
        } else {
            Server()->AccountSocialSignIn(token, Provider::Apple, Server(), answer,
                                          LoginManager::TryWithDrawRestore);
        }
    };
}

// The login type is stored before the mission is sent, and the caller is told true whatever the
// mission's answer was.
void CompleteLink(LoginType loginType, const OnLinked& success) {
    StoreLoginType(loginType);
    // Awaited, because the caller goes on to sign in again, possibly to another account.
    API::AchieveMission({{MissionType::_91, 1}}, ServerManager::GetServerTime(),
                        {Server(), [success](const ApiCallBack&) { success(true); }});
}

services::OnStatus LinkAnswer(LoginType loginType, const OnLinked& success) {
    return [=](const services::Status& status) {
        if (status.ok()) {
            CompleteLink(loginType, success);
        } else if (status.Is(backend::errors::kTaken)) {
            // The provider's identity already has an account. Once the player confirms the
            // message, this counts as linked: the type is stored and the caller hears true.
            Popup_Common::Show(Lan::Get("Str_AccountAlreadyExist"))->SetCallBack(Server(), [=] {
                CompleteLink(loginType, success);
            });
        } else {
            // The cached token may have expired, and would fail every further try.
            LoginManager::ResetGoogle();
            success(false);
        }
    };
}

LoginManager::OnToken LinkWith(LoginType loginType, Provider provider, const OnLinked& success) {
    return [=](const std::string& token, const std::string&) {
        if (token.empty()) {
            success(false);
        } else {
            Server()->AccountSocialChange(token, provider, Server(), LinkAnswer(loginType, success));
        }
    };
}

// With a withdrawn account there is nothing else to go on with.
void AskOrQuit(const char* key, std::function<void()> yes) {
    // The back key is refused, so that the dialog ends only with an answer: yes runs the given
    // step, no quits the game.
    Popup_Common::Show(Lan::Get(key))
        ->RefuseBackKey()
        ->SetCallBack(Server(), std::move(yes), MainUiHelper::Quit);
}

}  // namespace

LoginType LoginManager::StoredLoginType() {
    const auto stored = static_cast<LoginType>(Preferences::GetInt(kLoginKey));
    // A stored number that names no login type falls back to Guest, so callers can switch over the
    // result.
    return IsNamed(stored) ? stored : LoginType::Guest;
}

void LoginManager::AccountSocialSignIn(LoginType loginType, const Tracked* owner, OnSignIn success) {
    success = Owned(owner, std::move(success));
    switch (loginType) {
    case LoginType::Guest:
        Server()->AccountGuestSignIn(Server(), SignedInAs(loginType, "", success), TryWithDrawRestore);
        break;
    case LoginType::Google:
        SignInWithGoogle(success);
        break;
    case LoginType::Apple:
        AppleLogin::instance().SignIn(Server(), SignInWith(loginType, success));
        break;
    case LoginType::Peerloom:
        Peerloom(SignInWith(loginType, success));
        break;
    }
}

void LoginManager::SignInWithGoogle(const OnSignIn& success) {
    // Noted before the request, because Google() fills the cache and the answer could no longer
    // tell an old token from a new one.
    const bool wasCached = !_gToken.empty();
    const OnSignIn answered = [=](bool signedIn, const std::string& userId, const std::string& errorCode) {
        if (!signedIn) {
            ResetGoogle();
            // Tokens are short-lived; one from earlier in this process is replaced without troubling anyone.
            if (wasCached && errorCode == backend::errors::kBadCredential.code) {
                // This can happen only once per sign-in: ResetGoogle has emptied the cache, so the
                // second round has wasCached false and a further refusal is counted and reported.
                // The failure is not counted before the retry, which may therefore still be
                // silent.
                SignInWithGoogle(success);
                return;
            }
            ++_gSilentFail;
        }
        success(signedIn, userId, errorCode);
    };
    // Silent only until the backend has refused a sign-in, and never when Constant::IsGoogle is
    // set.
    const bool silent = _gSilentFail <= 0 && !Constant::IsGoogle;
    Google(silent, Server(), [=](const std::string& token, const std::string& userId) {
        if (token.empty()) {
            success(false, "", "");
            return;
        }
        Server()->AccountSocialSignIn(token, Provider::Google, Server(),
                                      SignedInAs(LoginType::Google, userId, answered), TryWithDrawRestore);
    });
}

void LoginManager::AccountSocialChange(LoginType loginType, const Tracked* owner, OnLinked success) {
    success = Owned(owner, std::move(success));
    switch (loginType) {
    case LoginType::Guest:
        break;
    case LoginType::Google:
        // Linking is the player's own request, so the provider may show its dialog; a token
        // already cached is still used without asking.
        Google(/*silent=*/false, Server(), LinkWith(loginType, Provider::Google, success));
        break;
    case LoginType::Apple:
        if (Constant::IsGoogle) {
            // This route needs no token from AppleLogin: the server manager runs it and answers
            // with a status, which goes straight to LinkAnswer.
            Server()->OpenAppleID(Server(), LinkAnswer(loginType, success));
        } else {
            AppleLogin::instance().SignIn(Server(), LinkWith(loginType, Provider::Apple, success));
        }
        break;
    case LoginType::Peerloom:
        Peerloom(LinkWith(loginType, Provider::Peerloom, success));
        break;
    }
}

void LoginManager::Google(bool silent, const Tracked* owner, OnToken callBack) {
    if (!_gToken.empty()) {
        // Copies are passed because the callback may lead to ResetGoogle, which would clear the
        // very strings it was given by reference. With a cached token the callback runs before
        // Google() returns.
        callBack(std::string(_gToken), std::string(_gUid));
        return;
    }
    const services::IdentityProvider::Request request{
        .silent = silent, .clientId = Services::Get().settings.googleWebClientId, .permissions = {"email"}};
    Services::Get()
        .IdentityOf(Provider::Google)
        .SignIn(owner, request, [callBack = std::move(callBack)](const auto& identity) {
            // A failed sign-in stores an empty token, which leaves the cache empty, so the next
            // call asks the provider again.
            _gToken = identity.token;
            _gUid = identity.userId;
            callBack(identity.token, identity.userId);
        });
}

// Asks whether to restore a withdrawn account, and quits if the player refuses. An empty status
// counts as a failed call: the player may try again, which starts over from the first question
// with the same key. Any other status leads back to the title scene.
void LoginManager::TryWithDrawRestore(const std::string& key) {
    const auto restore = [key] {
        Server()->WithDrawalRestore(key, Server(), [key](const std::string& status) {
            if (status.empty()) {
                AskOrQuit("Str_RetryExplain", [key] { TryWithDrawRestore(key); });
            } else {
                SceneManager::Change_Scene_Sync(SceneManager::kTitle);
            }
        });
    };
    AskOrQuit("Str_WillYouWithdraw", restore);
}

void LoginManager::GoogleLogout() {
    StoreLoginType(LoginType::Guest);
    Services::Get().IdentityOf(Provider::Google).SignOut();
    // Without this the next Google() would hand out the token of the account just signed out.
    ResetGoogle();
}

void LoginManager::AppleLogout() {
    StoreLoginType(LoginType::Guest);
    // With the stored pair gone, the next Apple sign-in has to start afresh.
    AppleLogin::DeleteKey();
}

void LoginManager::ResetGoogle() {
    _gToken.clear();
    _gUid.clear();
}

}  // namespace game
