#pragma once

#include "backend/rules/context.h"

// Mail carries items, which its receiver claims once, before it expires.
namespace backend::inbox {

Values Count(Context& context);
// Newest first.
Values List(Context& context);
// Answers the items of those named mails that were still there; fails when none was.
Values Consume(Context& context);
// Mail to the sender's own inbox, as the game grants some rewards.
Values Send(Context& context);
// The game's one mail between players, the friend invitation: one or two invitations, under the sender's
// nickname. Its contents are the service's, whatever the sender would have them be.
Values Invite(Context& context);

// The operator's mail, of any items and title.
void Deliver(Sql& sql, std::string_view receiver, const Values& items, std::string_view title,
             std::chrono::days period, Time now);

}  // namespace backend::inbox
