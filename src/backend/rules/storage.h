#pragma once

#include "backend/rules/context.h"

// What a player keeps with the service: stored texts, a push token and a log. Nobody else can reach them.
namespace backend::storage {

Values Read(Context& context);

// A session numbers its writes, so that one which was held up on its way cannot overwrite a later one.
Values Write(Context& context);

Values RegisterPush(Context& context);
Values SwitchPush(Context& context);
Values Log(Context& context);

// The operator's: gives one player a copy of everything that another has stored. The copy belongs to no
// session, so the receiver's next write replaces it. Returns false when either account does not exist.
bool Copy(Sql& sql, std::string_view from, std::string_view to);

}  // namespace backend::storage
