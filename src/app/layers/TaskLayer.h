// The task screen: the current row of each of the three chains and the eight daily tasks, with their
// claims and rewards; and the count of claimable rewards that the top bar shows as a badge.
#pragma once
#include "engine/Scene.h"
#include <functional>
#include <string>
#include <vector>

namespace TaskLayer {

inline constexpr const char* LAYOUT = "res/cui/newui/renwu";
inline constexpr const char* ROW_LAYOUT = "res/cui/newui/renwu1";
inline constexpr const char* NODE_NAME = "TaskLayer";
// The root of each row carries this name, and the id of the task it shows as its tag.
inline constexpr const char* ROW_NAME = "task_row";
// The daily tasks in the order each group of the screen visits them.
inline constexpr int DAILY_ORDER[] = {501, 504, 502, 505, 503, 601, 602, 603};
// The chains end past these rows.
inline constexpr int LAST_ROW_1 = 51, LAST_ROW_2 = 151, LAST_ROW_3 = 210;

enum class Look {
    Claimable,  // the claim button shows
    InProgress, // not met yet: no claim button
    Claimed,    // today's reward taken, or a chain past its last row: the button greyed out
};

// How the row of task `id` looks now. A chain row that is not its chain's current row, and a finished
// chain's last row, look claimed.
Look lookOf(int id);
// The id of the row a chain shows (1, 2 or 3): its current row, or its last row once it has finished.
int chainRow(int chain);
// The description a row shows: a line break before every "reward".
std::string describe(int id);

// Claimable now: one for each chain's current row that is met and one for each daily row that is met and
// not yet claimed, 0..11. Reads only; a finished chain counts nothing.
int getIconNum();

enum class Outcome {
    Paid,       // the reward is paid and the task marked
    NotMet,     // the condition does not hold now (or the row was claimed already): nothing paid
    EnergyFull, // a battle task while the energy is full: nothing paid, still claimable
    NotSaved,   // the save failed: nothing paid or marked
};
struct Claim {
    Outcome outcome = Outcome::NotMet;
    std::string message; // the toast of the claim (empty when there is none)
};

// Claims task `id` when its whole condition holds at this moment: a chain row only while it is its
// chain's current row. The mark and the reward are one trade (see Trade.h), so no press pays twice.
Claim claim(int id);

struct Handlers {
    std::function<void()> handler1; // not called
    std::function<void()> handler2; // after every press of a claim button, before the top bar is relabelled
};

// The task screen's layer; the caller adds it.
engine::LayerPtr createTaskLayer(Handlers handlers);

} // namespace TaskLayer
