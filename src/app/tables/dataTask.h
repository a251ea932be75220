// The task screen's tables as copies of their rows: chains 1-3 and the daily tasks.
#pragma once
#include "TableCheck.h"
#include "datas/TaskConf.h"
#include <optional>

namespace dataTask {

// Copies; an id without a row (past the end of a chain) gives nothing.
std::optional<LevelTaskRow> getTask1(int id);
std::optional<LevelTaskRow> getTask2(int id);
std::optional<EquipLevelTaskRow> getTask3(int id);
std::optional<DailyTaskRow> getTask4(int id);
std::optional<ChallengeTaskRow> getTask5(int id);

// Chain 1 or 2 as a test may hand it in: ids first..first+50, one per level, with a positive reward.
void checkLevelChain(const char* table, const std::map<int, LevelTaskRow>& rows, int firstId, int star,
                     TableErrors& errors);
void validateTaskTables(TableErrors& errors);

} // namespace dataTask
