#pragma once

#include "game/foundation/main_ui_helper.h"

// When the day, week or month of a stored date ends. An empty or damaged date ended long ago.

namespace game {

inline DateTime EndOfDay(std::string_view date) {
    return MainUiHelper::GetNextDay(MainUiHelper::StringToDateTime(date));
}

inline DateTime EndOfWeek(std::string_view date) {
    return MainUiHelper::GetSundayNight(MainUiHelper::StringToDateTime(date));
}

inline DateTime EndOfMonth(std::string_view date) {
    return MainUiHelper::GetEndOfMonthMidnight(MainUiHelper::StringToDateTime(date));
}

}  // namespace game
