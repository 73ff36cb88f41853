#pragma once

#include <string_view>

#include "backend/rules/context.h"

// What anyone may ask before signing in: the time, and the switches that the operator sets.
namespace backend::config {

Values ServerTime(Context& context);
Values Read(Context& context);

// Throws std::invalid_argument for an unknown key, or a value of the wrong form.
void Set(Sql& sql, std::string_view key, std::string_view value);

}  // namespace backend::config
