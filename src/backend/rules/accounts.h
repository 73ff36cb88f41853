#pragma once

#include <string_view>

#include "backend/rules/context.h"

// An account starts as a guest's, reached with one device's secret. Linking a provider replaces that secret.
namespace backend::accounts {

Values SignInAsGuest(Context& context);
Values SignInWithProvider(Context& context);
Values Link(Context& context);
Values SetNickname(Context& context);

// A withdrawn account can be restored for some days. After that it is erased, at anyone's next sign-in.
Values Withdraw(Context& context);
Values Restore(Context& context);

Values BlockReason(Context& context);

// Counts a new account or identity made from the address, and refuses it with kTooManySignUps beyond the
// limit of an hour. Nothing is counted for an empty address or a limit of 0.
void CountSignUp(Sql& sql, std::string_view address, int perHour, Time now);

// Both return false when there is no such account.
bool Block(Sql& sql, std::string_view userId, std::string_view reason);
bool Unblock(Sql& sql, std::string_view userId);

}  // namespace backend::accounts
