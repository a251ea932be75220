// The top bar's daily reset: the first home-scene entry of a new calendar day clears the day's level
// wins and the daily task counters.
#pragma once
#include "app/tables/UserRecord.h"
#include "engine/Clock.h"

namespace DailyReset {

// Runs the reset when the stored day lies before `today` (a clock set back changes nothing), as one
// trade; true when it ran and was saved.
bool run(const engine::DateTime& today);

// The parts of run: whether the stored day lies before `today`, and the reset itself on a record.
bool isDue(const engine::DateTime& today);
void apply(UserData& u, const engine::DateTime& today);

} // namespace DailyReset
