#include "app/layers/EnergyRegen.h"

#include "app/tables/Trade.h"
#include "app/tables/dataUser.h"
#include "display.h"

namespace EnergyRegen {

namespace {

std::int64_t wholeMinutes(std::int64_t seconds) {
    return seconds / 60 - (seconds % 60 < 0 ? 1 : 0);
}

} // namespace

EnergyStamp toStamp(const engine::DateTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

engine::DateTime toDateTime(const EnergyStamp& s) {
    engine::DateTime t;
    t.year = s.year;
    t.month = s.month;
    t.day = s.day;
    t.hour = s.hour;
    t.minute = s.min;
    t.second = s.sec;
    return t;
}

Step compute(const EnergyStamp& stored, const engine::DateTime& now) {
    const std::int64_t from = toDateTime(stored).epochSeconds();
    const std::int64_t minutes = wholeMinutes(now.epochSeconds()) - wholeMinutes(from);
    const std::int64_t units = minutes / MINUTES_PER_UNIT; // towards zero: the fraction is kept for later
    if (units > MAX_GAIN) return {MAX_GAIN, toStamp(now)};
    // A stamp ahead of the clock (the clock was set back) waits until the clock passes it: that span has
    // been paid already, and moving the stamp back would pay it again.
    if (units <= 0) return {0, stored};
    const int gain = static_cast<int>(units);
    return {gain,
            toStamp(engine::DateTime::fromEpochSeconds(from + std::int64_t(gain) * MINUTES_PER_UNIT * 60))};
}

void apply(UserData& u, const Step& step) {
    u.energyUpdate = step.next;
    u.energy = dataUser::energyPlus(u.energy, step.gain);
}

EnergyStamp run(const engine::DateTime& now) {
    EnergyStamp& stamp = dataUser::getEnergyUpdate();
    const Step step = compute(stamp, now);
    if (step.gain == 0) return stamp;
    // The stamp and the energy it pays for are one trade: neither paid twice nor lost.
    const bool saved = dataUser::trade([&step](UserData& u) { apply(u, step); });
    if (!saved) echoError("energy: the new stamp could not be saved, so no energy is added this time");
    return stamp;
}

} // namespace EnergyRegen
