/*
 * Serves the task tables row by row and checks them for mistakes. The getters all go through
 * copyRow, while the checks note each fault in a shared TableErrors and carry on, so one run of
 * validateTaskTables reports every fault it can find.
 */
#include "dataTask.h"

#include <string>

namespace {

// The optional holds a copy of the row, so a caller that changes its result leaves the table as it
// was.
template <class Map> auto copyRow(const Map& table, int id) -> std::optional<typename Map::mapped_type> {
    auto it = table.find(id);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string str(int v) {
    return std::to_string(v);
}

// Every row of a table keyed first..last, id equal to its key, with a text to show.
template <class Map>
void checkIds(const char* table, const Map& rows, int first, int last, TableErrors& errors) {
    // Gaps need this pass of their own, as the loop below visits only rows that exist; that one in
    // turn finds keys outside the range.
    for (int id = first; id <= last; ++id)
        if (!rows.count(id)) errors.add(table, str(id), "row is missing");
    for (const auto& [key, r] : rows) {
        if (key < first || key > last)
            errors.add(table, str(key), "ids run from " + str(first) + " to " + str(last));
        if (r.id != key) errors.add(table, str(key), "id differs from the row's key");
        if (r.describe.empty()) errors.add(table, str(key), "describe is empty");
    }
}

} // namespace

namespace dataTask {

std::optional<LevelTaskRow> getTask1(int id) {
    return copyRow(Task1Conf, id);
}
std::optional<LevelTaskRow> getTask2(int id) {
    return copyRow(Task2Conf, id);
}
std::optional<EquipLevelTaskRow> getTask3(int id) {
    return copyRow(Task3Conf, id);
}
std::optional<DailyTaskRow> getTask4(int id) {
    return copyRow(Task4Conf, id);
}
std::optional<ChallengeTaskRow> getTask5(int id) {
    return copyRow(Task5Conf, id);
}

void checkLevelChain(const char* table, const std::map<int, LevelTaskRow>& rows, int firstId, int star,
                     TableErrors& errors) {
    checkIds(table, rows, firstId, firstId + 50, errors);
    for (const auto& [key, r] : rows) {
        // With firstId 101, key 101 must ask for level 1 and key 151 for level 51.
        if (r.level != key - firstId + 1)
            errors.add(table, str(key), "must ask for level " + str(key - firstId + 1));
        if (r.star != star) errors.add(table, str(key), "must ask for " + str(star) + " star(s)");
        // One of the two may be 0, but not both.
        if (r.coins < 0 || r.diamond < 0 || r.coins + r.diamond <= 0)
            errors.add(table, str(key), "must pay a reward");
    }
}

void validateTaskTables(TableErrors& errors) {
    checkLevelChain("Task1Conf", Task1Conf, 1, 1, errors);
    checkLevelChain("Task2Conf", Task2Conf, 101, 3, errors);
    checkIds("Task3Conf", Task3Conf, 201, 210, errors);
    // The map yields keys in rising order, so previous is the level of the row before. Starting at
    // 0 admits level 1, and a repeated level fails.
    int previous = 0;
    for (const auto& [key, r] : Task3Conf) {
        if (r.level <= previous || r.level > 100)
            errors.add("Task3Conf", str(key), "levels must rise within 1..100");
        previous = r.level;
    }
    checkIds("Task4Conf", Task4Conf, 501, 505, errors);
    for (const auto& [key, r] : Task4Conf)
        if (r.num < 1 || r.num >= 2000)
            errors.add("Task4Conf", str(key), "num must lie in 1..1999 (2000 marks a claim)");
    checkIds("Task5Conf", Task5Conf, 601, 603, errors);
    for (const auto& [key, r] : Task5Conf)
        if (r.num < 1 || r.energy <= 0) errors.add("Task5Conf", str(key), "num and energy must be positive");
}

} // namespace dataTask
