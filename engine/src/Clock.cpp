// Calendar arithmetic without time zones, ISO text in and out, and the local wall clock.
#include "engine/Clock.h"

#include "engine/Action.h"
#include "engine/Director.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
// 64-bit throughout: fields come from files and may lie anywhere in the int range.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its end. For 2000-03-01, yoe, doy and doe are all 0 and era is 5, which gives 5
    // * 146097 - 719468 = 11017 days.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: y = -1
    // gives era -1 and yoe 399, keeping yoe within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, with the same March-based year and 400-year eras of 146097 days.
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days, so the last day of a cycle doesn't spill into the
    // next year. The era's last day, 146096, becomes 145999, and dividing by 365 gives year 399,
    // not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted in the previous March-based year, so they get their one
    // back here.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1970-01-01 was a Thursday.
int weekdayFromDays(std::int64_t z) {
    // 0 is Sunday. Day 0 gives 4, and the second branch keeps the result in 0..6 before
    // 1969-12-28: day -5 gives 6, a Saturday.
    return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

// Rounds down where plain division truncates, so times before 1970 land on the right day: second
// -1 becomes day -1 with 86399 seconds left, which is 23:59:59.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1..12, because it indexes the table directly. parseIso checks that before it
// calls here.
int daysInMonth(int y, int m) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : DAYS[m - 1];
}

// Reads exactly `width` decimal digits at `pos`.
bool readDigits(const std::string& s, std::size_t pos, int width, int& out) {
    // `out` is written only on success, so a failed read leaves the caller's field as it was.
    if (pos + width > s.size()) return false;
    int v = 0;
    for (int i = 0; i < width; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

} // namespace

std::int64_t DateTime::epochSeconds() const {
    return daysFromCivil(year, month, day) * SECONDS_PER_DAY + std::int64_t{hour} * 3600 +
           std::int64_t{minute} * 60 + second;
}

DateTime DateTime::fromEpochSeconds(std::int64_t s) {
    const std::int64_t days = floorDiv(s, SECONDS_PER_DAY);
    const std::int64_t rest = s - days * SECONDS_PER_DAY;
    DateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    t.weekday = weekdayFromDays(days);
    return t;
}

std::optional<DateTime> DateTime::parseIso(const std::string& text) {
    DateTime t;
    // The length test comes before text[4] and text[7] are read; readDigits checks its own bounds.
    if (!readDigits(text, 0, 4, t.year) || text.size() < 10 || text[4] != '-' ||
        !readDigits(text, 5, 2, t.month) || text[7] != '-' || !readDigits(text, 8, 2, t.day))
        return std::nullopt;
    // Accepted lengths are 10 (date alone), 16 (to the minute) and 19 (to the second). Fractions
    // and zone suffixes are refused.
    if (text.size() > 10) {
        if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || !readDigits(text, 11, 2, t.hour) ||
            text[13] != ':' || !readDigits(text, 14, 2, t.minute))
            return std::nullopt;
        if (text.size() > 16) {
            if (text.size() != 19 || text[16] != ':' || !readDigits(text, 17, 2, t.second))
                return std::nullopt;
        }
    }
    // The month is tested before daysInMonth uses it. Fields made of digits can't be negative, so
    // the time needs upper limits only. 2024-02-29 passes and 2023-02-29 doesn't.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    t.weekday = weekdayFromDays(daysFromCivil(t.year, t.month, t.day));
    return t;
}

std::string DateTime::toIso() const {
    char buf[48];
    // For years 0 to 9999 and fields in range this gives the 19 characters that parseIso reads
    // back.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

DateTime SystemClock::now() const {
    std::time_t raw = std::time(nullptr);
    std::tm local{};
    localtime_r(&raw, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second reads as the last ordinary one, so arithmetic stays in range.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    t.weekday = local.tm_wday;
    return t;
}

DateTime FrameClock::now() const {
    return DateTime::fromEpochSeconds(start_ + std::int64_t(Director::instance().frame() / FRAMES_PER_SECOND));
}

} // namespace engine
