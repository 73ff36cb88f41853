/*
 * Represents durations and moments as signed 64-bit counts of milliseconds. TimeSpan does the
 * arithmetic and unit conversions. DateTime wraps a TimeSpan counted from the start of year 1 and
 * leaves sums, comparisons and the time of day to it, while year, month and day are worked out
 * from the day number in date_time.cpp.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <limits>

namespace game {

// A signed duration with millisecond precision.
class TimeSpan {
public:
    // Each unit is a number of milliseconds, so a day is 86,400,000.
    static constexpr std::int64_t kSecond = 1000;
    static constexpr std::int64_t kMinute = 60 * kSecond;
    static constexpr std::int64_t kHour = 60 * kMinute;
    static constexpr std::int64_t kDay = 24 * kHour;

    constexpr TimeSpan() = default;

    static constexpr TimeSpan FromMilliseconds(std::int64_t count) { return TimeSpan(count); }
    // Fractions and negative counts are accepted: 1.5 seconds become 1500 milliseconds.
    static constexpr TimeSpan FromSeconds(double count) { return Of(count, kSecond); }
    static constexpr TimeSpan FromMinutes(double count) { return Of(count, kMinute); }
    static constexpr TimeSpan FromHours(double count) { return Of(count, kHour); }
    static constexpr TimeSpan FromDays(double count) { return Of(count, kDay); }
    static constexpr TimeSpan Zero() { return {}; }
    // "Long over". Far enough from the type's limit that sums with it cannot overflow.
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<std::int64_t>::min() / 4); }

    // The parts of "d hh:mm:ss"; all are negative in a negative span.
    constexpr int Days() const { return static_cast<int>(milliseconds_ / kDay); }
    // The remainder removes the larger units before the division. A span of 90,061,000
    // milliseconds is one day, one hour, one minute and one second: 90,061,000 % kDay leaves
    // 3,661,000, which holds one whole hour.
    constexpr int Hours() const { return static_cast<int>(milliseconds_ % kDay / kHour); }
    constexpr int Minutes() const { return static_cast<int>(milliseconds_ % kHour / kMinute); }
    constexpr int Seconds() const { return static_cast<int>(milliseconds_ % kMinute / kSecond); }

    // The totals express the whole span in one unit with its fraction: 36 hours give 1.5 here,
    // while Days() gives 1.
    constexpr double TotalDays() const { return static_cast<double>(milliseconds_) / kDay; }
    constexpr double TotalHours() const { return static_cast<double>(milliseconds_) / kHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(milliseconds_) / kMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(milliseconds_) / kSecond; }
    constexpr std::int64_t TotalMilliseconds() const { return milliseconds_; }

    // The smallest 64-bit value has no positive counterpart, but MinValue() is a quarter of it and
    // can be negated. Subtraction depends on this, as it adds the negated span.
    constexpr TimeSpan operator-() const { return TimeSpan(-milliseconds_); }
    constexpr TimeSpan operator+(TimeSpan other) const {
        return TimeSpan(milliseconds_ + other.milliseconds_);
    }
    constexpr TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // Private and explicit, so outside code has to name a unit through one of the From functions.
    constexpr explicit TimeSpan(std::int64_t milliseconds) : milliseconds_(milliseconds) {}
    static constexpr TimeSpan Of(double count, std::int64_t unit) {
        // The cast cuts off the fraction, so half a millisecond is added away from zero to round
        // to the nearest: 2000.6 becomes 2001.1 and then 2001, and -2000.6 becomes -2001. The
        // product must fit into 64 bits.
        return TimeSpan(
            static_cast<std::int64_t>(count * static_cast<double>(unit) + (count < 0 ? -0.5 : 0.5)));
    }

    std::int64_t milliseconds_ = 0;
};

// A calendar date and time of day without a time zone. The default, 1 January of year 1, is the "zero
// date" that stands for "never".
class DateTime {
public:
    constexpr DateTime() = default;
    // Throws when the calendar has no such moment.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static bool IsValid(int year, int month, int day, int hour, int minute, int second);
    static constexpr DateTime MinValue() { return {}; }
    // 1 January 1970, from which clocks and day numbers count.
    static constexpr DateTime UnixEpoch() { return DateTime().AddDays(kDaysBeforeUnixEpoch); }

    int Year() const;
    int Month() const;
    int Day() const;
    // Year 1 began at midnight, so what remains after whole days is the time of day.
    constexpr int Hour() const { return sinceYearOne_.Hours(); }
    constexpr int Minute() const { return sinceYearOne_.Minutes(); }
    constexpr int Second() const { return sinceYearOne_.Seconds(); }
    // Sunday is 0, Monday 1.
    constexpr int DayOfWeek() const { return (sinceYearOne_.Days() + 1) % 7; }
    // The midnight that began this day.
    constexpr DateTime Date() const { return DateTime().AddDays(sinceYearOne_.Days()); }

    // Negative counts go back in time: AddHours(-1.5) is 90 minutes earlier.
    constexpr DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    constexpr DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    constexpr DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    constexpr DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }

    constexpr DateTime operator+(TimeSpan span) const { return DateTime(sinceYearOne_ + span); }
    constexpr DateTime operator-(TimeSpan span) const { return DateTime(sinceYearOne_ - span); }
    // The result is negative when the other moment is the later one.
    constexpr TimeSpan operator-(DateTime other) const { return sinceYearOne_ - other.sinceYearOne_; }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    // The 1969 years before 1970 have 1969 * 365 = 718,685 days plus 477 leap days (492 - 19 + 4),
    // which makes 719,162. It must match the calendar of std::chrono, or converted dates would
    // shift.
    static constexpr int kDaysBeforeUnixEpoch = 719162;

    constexpr explicit DateTime(TimeSpan sinceYearOne) : sinceYearOne_(sinceYearOne) {}

    // Zero by default, which is what makes a default DateTime the first moment of year 1.
    TimeSpan sinceYearOne_;
};

}  // namespace game
