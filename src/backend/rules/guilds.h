#pragma once

#include <string>
#include <string_view>

#include "backend/rules/context.h"

// A player is in at most one guild, and every guild has exactly one master.
namespace backend::guilds {

Values Membership(Context& context);
Values Search(Context& context);
Values Members(Context& context);

Values Create(Context& context);
Values Join(Context& context);
// The master cannot leave without first handing the guild over.
Values Leave(Context& context);
Values EditMember(Context& context);
Values AddPoints(Context& context);

// For the master alone.
Values Expel(Context& context);
Values HandOver(Context& context);
Values Edit(Context& context);
Values Delete(Context& context);

// The id of the guild that the call names. Throws unless the caller is its master.
std::string RequireMastered(Context& context);

// Takes out an account that is being erased. Its guild passes to the longest-standing member.
void RemoveForGood(Sql& sql, std::string_view userId);

}  // namespace backend::guilds
