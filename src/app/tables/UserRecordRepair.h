// Repairs a player record read from a save file so that it cannot stall the game: values the reader
// accepts by type but that no play could produce (a task id past its chain, a stamp in another century,
// a negative count, one uuid on two items) go to the nearest value the game can go on from.
#pragma once
#include "UserRecord.h"
#include "engine/Clock.h"

#include <string>
#include <vector>

// The years a stamp may name; the game was not played before or after them, so a stamp outside them is
// damage and goes back to the clock.
inline constexpr int STAMP_FIRST_YEAR = 1970;
inline constexpr int STAMP_LAST_YEAR = 2100;

// Each repair adds a line to `repairs`; `now` is the wall clock that stamps are judged against.
void repairUserData(UserData& record, const engine::DateTime& now, std::vector<std::string>& repairs);
