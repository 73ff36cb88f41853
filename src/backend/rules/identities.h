#pragma once

#include <string>
#include <string_view>

#include "backend/rules/context.h"

namespace backend {

// Checks the token that a sign-in provider gave to a player.
class TokenVerifier {
public:
    virtual ~TokenVerifier() = default;

    // The provider's lasting id for the token's holder. Throws a CallError when the token is not valid.
    virtual std::string Verify(Context& context, std::string_view provider, std::string_view token) const = 0;
};

// Accepts the tokens of the game's own sign-in, which stands in for every provider.
class LocalTokenVerifier : public TokenVerifier {
public:
    std::string Verify(Context& context, std::string_view provider, std::string_view token) const override;
};

// The game's own sign-in: a name and a passphrase yield a short-lived identity token, and a key with which
// that device gets further tokens without asking again.
namespace identities {

// Hashing a passphrase is slow on purpose, so these two do it between transactions of their own.
// A registration from `address` counts as a sign-up (accounts::CountSignUp).
Values Register(Database& database, const Arguments& arguments, Time now, std::string_view address,
                int signUpsPerHour);
Values SignIn(Database& database, const Arguments& arguments, Time now);

Values Renew(Context& context);
Values Check(Context& context);
Values SignOut(Context& context);

}  // namespace identities
}  // namespace backend
