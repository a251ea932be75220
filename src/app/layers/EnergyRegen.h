// Energy regeneration on entering the home scene: one unit per 5 whole minutes since the stored stamp,
// at most +100 at once. The stamp moves on by exactly the minutes paid for, so a short visit keeps its
// unpaid fraction and no span is ever paid twice; a stamp ahead of the clock (the clock set back) pays
// nothing and stays until the clock passes it.
#pragma once
#include "app/tables/UserRecord.h"
#include "engine/Clock.h"

namespace EnergyRegen {

inline constexpr int MINUTES_PER_UNIT = 5;
inline constexpr int MAX_GAIN = 100;

struct Step {
    int gain = 0;     // whole units, 0 or more
    EnergyStamp next; // the stamp after paying them
};

// Pure rule: whole calendar minutes between the stamp and now (seconds ignored, every month its real
// length); the gain drops its fraction; a capped gain moves the stamp to now; a stamp ahead of now is
// kept and pays nothing.
Step compute(const EnergyStamp& stored, const engine::DateTime& now);

// Applies the rule to the player record: the new stamp and the energy it pays for are saved as one
// trade, so a crash never pays a span twice nor loses it. A stamp that cannot be saved pays nothing (the
// span stays for a later visit). Returns the stamp now stored.
EnergyStamp run(const engine::DateTime& now);
// The payment of a step on a record, for a trade that also does other things.
void apply(UserData& u, const Step& step);

EnergyStamp toStamp(const engine::DateTime& t);
engine::DateTime toDateTime(const EnergyStamp& s);

} // namespace EnergyRegen
