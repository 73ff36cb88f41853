#pragma once

#include "backend/rules/context.h"

// A board keeps each entrant's best score of a season. Higher is better, and of equal scores the earlier.
namespace backend::leaderboards {

Values Info(Context& context);

// These two read the current season unless the call names a "rotation".
Values Range(Context& context);
Values Entry(Context& context);

Values RecordOwn(Context& context);
Values RecordForGuild(Context& context);

}  // namespace backend::leaderboards
