// The wall clock as calendar fields; tests inject a fixed, steppable clock.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1; // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4; // 0 = Sunday
    // Seconds since 1970-01-01 00:00:00 in the same (local) calendar.
    std::int64_t epochSeconds() const;
    static DateTime fromEpochSeconds(std::int64_t s);
    // "2026-12-27T14:50:00" (the seconds and the 'T' part optional); nothing when malformed.
    static std::optional<DateTime> parseIso(const std::string& text);
    std::string toIso() const;
    bool operator==(const DateTime&) const = default;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

class SystemClock : public Clock {
  public:
    DateTime now() const override; // local time
};

class FixedClock : public Clock {
  public:
    explicit FixedClock(DateTime t) : t_(t) {}
    DateTime now() const override { return t_; }
    void set(DateTime t) { t_ = t; }
    void advanceSeconds(std::int64_t s) { t_ = DateTime::fromEpochSeconds(t_.epochSeconds() + s); }

  private:
    DateTime t_;
};

// The wall clock of a scripted run: starts at the given time and moves one second every 60 frames of
// the director, so a replay sees the same times whatever the machine's speed.
class FrameClock : public Clock {
  public:
    explicit FrameClock(DateTime start) : start_(start.epochSeconds()) {}
    DateTime now() const override;

  private:
    std::int64_t start_;
};

} // namespace engine
