#pragma once

#include "backend/rules/context.h"

// Mail carries items, which its receiver claims once, before it expires.
namespace backend::inbox {

Values Count(Context& context);
// Newest first.
Values List(Context& context);
// Answers the items of those named mails that were still there; fails when none was.
Values Consume(Context& context);
Values Send(Context& context);

}  // namespace backend::inbox
