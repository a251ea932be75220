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

bool dailyRowMet(int counter, int id) {
    auto row = dataTask::getTask4(id);
    return row && counter >= row->num && counter < CLAIMED;
}

bool battleRowMet(const ChallengeCounter& counter, int id) {
    auto row = dataTask::getTask5(id);
    return row && counter.num >= row->num && !counter.isFinish1;
}

} // namespace

int getIconNum() {
    const TaskState& t = dataUser::getTask();
    int n = 0;
    n += levelRowMet(dataTask::getTask1(t.task1));
    n += levelRowMet(dataTask::getTask2(t.task2));
    if (auto row = dataTask::getTask3(t.task3)) n += dataUser::getMaxLevel() > row->level;
    n += dailyRowMet(t.task41, 501);
    n += dailyRowMet(t.task42, 502);
    n += dailyRowMet(t.task43, 503);
    n += dailyRowMet(t.task44, 504);
    n += dailyRowMet(t.task45, 505);
    n += battleRowMet(t.task51, 601);
    n += battleRowMet(t.task52, 602);
    n += battleRowMet(t.task53, 603);
    return n;
}

} // namespace TaskLayer
