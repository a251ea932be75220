#include "app/layers/TaskLayer.h"

#include "app/tables/dataTask.h"
#include "app/tables/dataUser.h"

namespace TaskLayer {

namespace {

// A daily counter holds this once today's reward is claimed.
constexpr int CLAIMED = 2000;

bool levelRowMet(const std::optional<LevelTaskRow>& row) {
    if (!row) return false;
    const LevelProgress* entry = dataUser::getLevels().find(row->level);
    return entry && entry->star >= row->star;
}

bool dailyRowMet(const std::optional<DailyTaskRow>& row, int counter) {
    return row && counter >= row->num && counter < CLAIMED;
}

bool battleRowMet(const std::optional<ChallengeTaskRow>& row, const ChallengeCounter& counter) {
    return row && counter.num >= row->num && !counter.isFinish1;
}

} // namespace

int getIconNum() {
    const TaskState& t = dataUser::getTask();
    int n = 0;
    n += levelRowMet(dataTask::getTask1(t.task1));
    n += levelRowMet(dataTask::getTask2(t.task2));
    if (auto row = dataTask::getTask3(t.task3)) n += dataUser::getMaxLevel() > row->level;
    n += dailyRowMet(dataTask::getTask4(501), t.task41);
    n += dailyRowMet(dataTask::getTask4(502), t.task42);
    n += dailyRowMet(dataTask::getTask4(503), t.task43);
    n += dailyRowMet(dataTask::getTask4(504), t.task44);
    n += dailyRowMet(dataTask::getTask4(505), t.task45);
    n += battleRowMet(dataTask::getTask5(601), t.task51);
    n += battleRowMet(dataTask::getTask5(602), t.task52);
    n += battleRowMet(dataTask::getTask5(603), t.task53);
    return n;
}

} // namespace TaskLayer
