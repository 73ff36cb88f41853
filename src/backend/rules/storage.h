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

}  // namespace backend::storage
