#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include "game/foundation/date_time.h"
#include "game/foundation/prelude.h"

namespace game {

// The texts of times and numbers, as the screens and the battle show them.
class UiTexts {
public:
    // "59:59" or "01:00:00".
    static std::string GetTimeString(double seconds);
    static std::string GetLastLogin(TimeSpan ts);
    // In words: three units, or just the largest.
    static std::string GetLeftDate(TimeSpan ts);
    static std::string GetLeftDateShort(TimeSpan ts);
    // In digits: "01 : 02 : 03" and "01:02:03".
    static std::string GetLeftDate2(TimeSpan ts);
    static std::string GetLeftDate3(TimeSpan ts);

    // Amounts show one decimal ("2.0M"), damage up to two ("1.23K").
    static std::string SimplifyNumber(std::int64_t number);
    static std::string SimplifyNumber(int number) { return SimplifyNumber(std::int64_t{number}); }
    static std::string SimplifyNumber(float damage);
    // Highlights the numbers of an explanation. The second form also turns "<3>" into the sprite named 3.
    static std::string ConvertDigitToColor(std::string_view origin);
    static std::string ConvertDigitToColor2(std::string_view origin);
};

}  // namespace game
