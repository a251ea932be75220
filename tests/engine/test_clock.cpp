// Calendar arithmetic against known instants, and which ISO texts are accepted.
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

using engine::DateTime;

namespace {

// Compares DateTime and the clocks with instants whose fields are written out by hand. This helper
// fills in every field, the weekday too (0 is Sunday), so that expected values do not come from
// the arithmetic under test. The tables cover epoch seconds in both directions, clock steps over
// calendar boundaries and ISO texts; the last tests use the system clock and fields at the int
// limits.
DateTime at(int y, int mo, int d, int h, int mi, int s, int wd) {
    DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.weekday = wd;
    return t;
}

} // namespace

TEST(DateTime, EpochSecondsBothWays) {
    // Instants checked against `date -u -d @N`.
    struct Case {
        std::int64_t epoch;
        DateTime t;
    };
    // The second -1 belongs to the day before the epoch: a division by 86400 that rounds toward
    // zero would put it on 1 January 1970, so days have to be rounded down. The last two rows are
    // the first second of year 1 and the last of year 9999.
    const Case cases[] = {
        {0, at(1970, 1, 1, 0, 0, 0, 4)},
        {-1, at(1969, 12, 31, 23, 59, 59, 3)},
        {946684799, at(1999, 12, 31, 23, 59, 59, 5)},
        {951782400, at(2000, 2, 29, 0, 0, 0, 2)}, // leap day of a year divisible by 400
        {951868800, at(2000, 3, 1, 0, 0, 0, 3)},
        {1709164800, at(2024, 2, 29, 0, 0, 0, 4)}, // ordinary leap year
        {4107542400, at(2100, 3, 1, 0, 0, 0, 1)},  // 2100 has no 29 February
        {1767268800, at(2026, 1, 1, 12, 0, 0, 4)},
        {-62135596800, at(1, 1, 1, 0, 0, 0, 1)},
        {253402300799, at(9999, 12, 31, 23, 59, 59, 5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.t.epochSeconds(), c.epoch) << c.t.toIso();
        EXPECT_EQ(DateTime::fromEpochSeconds(c.epoch), c.t)
            << c.epoch << " gave " << DateTime::fromEpochSeconds(c.epoch).toIso();
    }
}

TEST(DateTime, FixedClockStepsAcrossBoundaries) {
    struct Case {
        DateTime start;
        std::int64_t step;
        DateTime expected;
    };
    // Each row crosses a boundary or checks that none is crossed wrongly: one second turns
    // Saturday 31 January into Sunday 1 February, with the weekday going from 6 to 0. A day after
    // 28 February is the 29th in 2024 but 1 March in 2023, a negative step goes back over a
    // month's start, and seven days keep weekday and time.
    const Case cases[] = {
        {at(2026, 1, 31, 23, 59, 59, 6), 1, at(2026, 2, 1, 0, 0, 0, 0)},
        {at(2025, 12, 31, 23, 0, 0, 3), 3600, at(2026, 1, 1, 0, 0, 0, 4)},
        {at(2024, 2, 28, 12, 0, 0, 3), 86400, at(2024, 2, 29, 12, 0, 0, 4)},
        {at(2023, 2, 28, 12, 0, 0, 2), 86400, at(2023, 3, 1, 12, 0, 0, 3)},
        {at(2026, 3, 1, 0, 0, 30, 0), -60, at(2026, 2, 28, 23, 59, 30, 6)},
        {at(2026, 1, 1, 12, 0, 0, 4), 7 * 86400, at(2026, 1, 8, 12, 0, 0, 4)},
    };
    for (const auto& c : cases) {
        engine::FixedClock clock(c.start);
        clock.advanceSeconds(c.step);
        EXPECT_EQ(clock.now(), c.expected)
            << c.start.toIso() << " + " << c.step << " gave " << clock.now().toIso();
    }
}

TEST(DateTime, ParseIsoAcceptsTheThreeFormsAndWorksOutTheWeekday) {
    struct Case {
        std::string text;
        DateTime expected;
    };
    // The time may be left out, and so may its seconds; what is left out becomes 0. Either T or a
    // space separates date and time. The text holds no weekday, so it is computed: 27 December
    // 2026 is a Sunday, 0.
    const Case cases[] = {
        {"2026-12-27T14:50:00", at(2026, 12, 27, 14, 50, 0, 0)},
        {"2026-12-27T14:50", at(2026, 12, 27, 14, 50, 0, 0)},
        {"2026-12-27 14:50:09", at(2026, 12, 27, 14, 50, 9, 0)},
        {"2026-12-27 14:50", at(2026, 12, 27, 14, 50, 0, 0)},
        {"2026-12-27", at(2026, 12, 27, 0, 0, 0, 0)},
        {"2024-02-29T23:59:59", at(2024, 2, 29, 23, 59, 59, 4)},
        {"2000-02-29", at(2000, 2, 29, 0, 0, 0, 2)},
    };
    for (const auto& c : cases) {
        std::optional<DateTime> t = DateTime::parseIso(c.text);
        // Must be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.expected) << c.text << " gave " << t->toIso() << " weekday " << t->weekday;
    }
    // Writing uses the T form with seconds and pads each field with zeros; the weekday is not part
    // of the text.
    EXPECT_EQ(at(2026, 1, 2, 3, 4, 5, 5).toIso(), "2026-01-02T03:04:05");
}

TEST(DateTime, ParseIsoRejectsMalformedAndOutOfRangeText) {
    // The texts fail for different reasons: a field missing or too short, a month, day or time out
    // of range, a day its month lacks (29 February 2100, 31 April), or characters left over, such
    // as a zone letter or a space. "+026-01-01" has the right length, but a number parser that
    // takes signs would let it through.
    const char* bad[] = {
        "",
        "2026",
        "2026-1-05",
        "2026-13-01",
        "2026-00-10",
        "2026-02-29",
        "2100-02-29",
        "2026-04-31",
        "2026-01-00",
        "2026-01-01T24:00",
        "2026-01-01T12:60",
        "2026-01-01T12:00:60",
        "2026-01-01T12",
        "2026-01-01T12:00:0",
        "2026-01-01T12:00:00Z",
        "2026-01-01X12:00",
        "2026/01/01",
        "2026-01-01T1a:00",
        "2026-01-01 ",
        "+026-01-01",
    };
    for (const char* text : bad)
        EXPECT_FALSE(DateTime::parseIso(text).has_value()) << '"' << text << '"';
}

TEST(DateTime, SystemClockGivesAConsistentCalendar) {
    // The clock is read once and compared with itself, as a second reading could fall in the next
    // second.
    DateTime t = engine::SystemClock{}.now();
    EXPECT_GE(t.year, 2024);
    // The weekday must agree with the date it came with.
    EXPECT_EQ(DateTime::fromEpochSeconds(t.epochSeconds()), t);
}

// Fields read from a file may be anywhere in the int range; the arithmetic stays exact (and defined).
TEST(DateTime, EpochSecondsOfFieldsAtTheIntLimits) {
    DateTime t;
    t.hour = INT_MAX;
    t.minute = INT_MAX;
    t.second = INT_MAX;
    // No other term appears in the sum, so a DateTime with untouched fields stands for the epoch.
    // The braces make the first factor 64 bits wide: the product is about 7.9 * 10^12, far beyond
    // int.
    EXPECT_EQ(t.epochSeconds(), std::int64_t{INT_MAX} * (3600 + 60 + 1));
    DateTime low;
    low.year = INT_MIN;
    low.month = INT_MIN;
    low.day = INT_MIN;
    low.hour = INT_MIN;
    // Only the sign is checked. Two billion years are about 7 * 10^16 seconds, which still fits in
    // 64 bits.
    EXPECT_LT(low.epochSeconds(), 0);
    DateTime high;
    high.year = INT_MAX;
    high.month = INT_MAX;
    high.day = INT_MAX;
    EXPECT_GT(high.epochSeconds(), 0);
}
