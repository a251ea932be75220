#include "app/layers/DailyReset.h"

#include "app/tables/Trade.h"
#include "app/tables/dataUser.h"
#include <tuple>

namespace DailyReset {

bool isDue(const engine::DateTime& today) {
    const DailyStamp& stored = dataUser::getDaily();
    return std::tie(stored.year, stored.month, stored.day) < std::tie(today.year, today.month, today.day);
}

void apply(UserData& u, const engine::DateTime& today) {
    for (LevelProgress& e : u.levels)
        e.time = 0;
    u.daily = {today.year, today.month, today.day};
    TaskState& t = u.task;
    t.task41 = t.task42 = t.task43 = t.task44 = t.task45 = 0;
    for (ChallengeCounter* c : {&t.task51, &t.task52, &t.task53}) {
        c->num = 0;
        c->isFinish1 = false; // isFinish3 is no daily flag
    }
}

bool run(const engine::DateTime& today) {
    if (!isDue(today)) return false;
    // One trade: a stop between the new date and the cleared counters would lose the day's reset.
    return dataUser::trade([&today](UserData& u) { apply(u, today); });
}

} // namespace DailyReset
