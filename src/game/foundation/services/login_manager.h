#pragma once

#include <functional>
#include <string>

#include "game/foundation/prelude.h"

namespace game {

ENGINE_ENUM(LoginType, Guest, Google, Apple, Peerloom);

// The providers' side of signing in and of linking an account. It remembers on the device which kind worked
// last, and the title scene signs in with that kind.
class LoginManager {
public:
    using OnSignIn =
        std::function<void(bool success, const std::string& userId, const std::string& errorCode)>;
    using OnToken = std::function<void(const std::string& token, const std::string& userId)>;

    // The preference "Login".
    static LoginType StoredLoginType();

    // A withdrawn account gets the restore prompt and a blocked one its reason, in place of an answer.
    static void AccountSocialSignIn(LoginType loginType, const Tracked* owner, OnSignIn success);
    // Links the signed-in account. When the provider's identity has an account already, the player may switch
    // to that one instead; declining answers nothing.
    static void AccountSocialChange(LoginType loginType, const Tracked* owner,
                                    std::function<void(bool)> success);

    // Answers two empty texts on failure.
    static void Google(bool silent, const Tracked* owner, OnToken callBack);
    static void TryWithDrawRestore(const std::string& key);

    static void GoogleLogout();
    static void AppleLogout();
    // Forgets the cached token.
    static void ResetGoogle();

private:
    static void SignInWithGoogle(const OnSignIn& success);

    static inline std::string _gToken;
    static inline std::string _gUid;
    static inline int _gSilentFail = 0;
};

}  // namespace game
