#include "app/layers/DailyReset.h"

#include "app/tables/dataUser.h"
#include <tuple>

namespace DailyReset {

bool run(const engine::DateTime& today) {
    const DailyStamp& stored = dataUser::getDaily();
    if (std::tie(stored.year, stored.month, stored.day) >= std::tie(today.year, today.month, today.day))
        return false;
    dataUser::freshLevelTime();
    dataUser::setDaily(today.year, today.month, today.day);
    TaskChanges daily;
    daily.task41 = daily.task42 = daily.task43 = daily.task44 = daily.task45 = 0;
    daily.task51_n = daily.task52_n = daily.task53_n = 0;
    daily.task51_i1 = daily.task52_i1 = daily.task53_i1 = false;
    dataUser::setTask(daily);
    return true;
}

} // namespace DailyReset
