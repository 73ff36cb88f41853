#pragma once

#include <functional>
#include <string>

#include "game/foundation/singleton.h"

namespace game {

// Sign in with Apple. The last sign-in is kept among the device's secrets, and used again while it is valid.
class AppleLogin : public Singleton_Generate<AppleLogin> {
public:
    using Callback = std::function<void(const std::string& identityToken, const std::string& userId)>;

    static constexpr const char* AppleUserIdKey = "AppleUserId";
    static constexpr const char* AppleIdentityToken = "AppleToken";

    void OnCreate() override;

    // Answers two empty texts when the sign-in failed or was cancelled.
    void SignIn(const Tracked* owner, Callback callBack);
    // The SHA-256 digest, in lower-case hexadecimal.
    static std::string GenerateNonce(const std::string& _rawNonce);
    static void DeleteKey();

private:
    void SignInAfresh(Callback callBack);
};

}  // namespace game
