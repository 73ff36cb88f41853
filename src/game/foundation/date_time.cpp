/*
 * Converts between calendar fields and the time count inside DateTime, leaving month lengths and
 * leap years to std::chrono. Both directions go through the number of days since 1 January 1970.
 */
#include "game/foundation/date_time.h"

#include <chrono>

#include "game/foundation/prelude.h"

namespace game {
namespace {

std::chrono::year_month_day CalendarDay(int year, int month, int day) {
    return std::chrono::year(year) / month / day;
}

std::chrono::year_month_day CalendarDay(DateTime time) {
    // Date() removes the time of day first. Without it, noon on 31 December 1969 would be half a
    // day before the epoch and truncate to day 0 instead of -1.
    return std::chrono::sys_days(std::chrono::days((time.Date() - DateTime::UnixEpoch()).Days()));
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValid(year, month, day, hour, minute, second)) {
        Fail("No such date: {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second);
    }
    const auto days = std::chrono::sys_days(CalendarDay(year, month, day)).time_since_epoch().count();
    *this =
        UnixEpoch().AddDays(static_cast<double>(days)).AddHours(hour).AddMinutes(minute).AddSeconds(second);
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // The plain ranges are tested before a chrono date is built; ok() then refuses days such as 30
    // February.
    return within(year, 1, 9999) && within(month, 1, 12) && within(day, 1, 31) &&
           CalendarDay(year, month, day).ok() && within(hour, 0, 23) && within(minute, 0, 59) &&
           within(second, 0, 59);
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDay(*this).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(*this).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(*this).day()));
}

}  // namespace game
