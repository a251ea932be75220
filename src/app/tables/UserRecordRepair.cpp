#include "UserRecordRepair.h"

#include "datas/TaskConf.h"
#include "engine/Services.h"

#include <algorithm>
#include <set>

namespace {

// A chain's current id lies on one of its rows, or one past its last (the chain is done).
template <typename Row>
void repairChain(const char* key, int& id, const std::map<int, Row>& rows,
                 std::vector<std::string>& repairs) {
    if (rows.empty()) return;
    const int first = rows.begin()->first;
    const int pastLast = rows.rbegin()->first + 1;
    if (id >= first && id <= pastLast) return;
    const int fixed = std::clamp(id, first, pastLast);
    repairs.push_back(std::string("task.") + key + " " + std::to_string(id) + " lay outside its chain " +
                      std::to_string(first) + "-" + std::to_string(pastLast) + "; set to " +
                      std::to_string(fixed));
    id = fixed;
}

void repairCount(const char* key, int& value, int lowest, std::vector<std::string>& repairs) {
    if (value >= lowest) return;
    repairs.push_back(std::string(key) + " " + std::to_string(value) + " was below " +
                      std::to_string(lowest) + "; set to " + std::to_string(lowest));
    value = lowest;
}

int daysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

// Clamps each calendar field into its range; true when something changed.
bool clampFields(int& year, int& month, int& day, int& hour, int& min, int& sec) {
    const int before[] = {year, month, day, hour, min, sec};
    year = std::clamp(year, STAMP_FIRST_YEAR, STAMP_LAST_YEAR);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, daysInMonth(year, month));
    hour = std::clamp(hour, 0, 23);
    min = std::clamp(min, 0, 59);
    sec = std::clamp(sec, 0, 59);
    const int after[] = {year, month, day, hour, min, sec};
    return !std::equal(std::begin(before), std::end(before), std::begin(after));
}

std::string dateText(int year, int month, int day) {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// A stamp is all zero (never set) or a real moment of the years the game is played in. One ahead of the
// clock is no damage: the clock was set back, and the stamp waits until the clock passes it (the daily
// reset and the regeneration see to that), so no repair may bring it back to the clock, which would
// hand out a free refill.
bool yearInRange(int year) {
    return year >= STAMP_FIRST_YEAR && year <= STAMP_LAST_YEAR;
}

void repairDaily(DailyStamp& s, const engine::DateTime& now, std::vector<std::string>& repairs) {
    if (s.year == 0 && s.month == 0 && s.day == 0) return;
    const std::string was = dateText(s.year, s.month, s.day);
    bool changed = false;
    if (!yearInRange(s.year)) {
        s = {now.year, now.month, now.day};
        changed = true;
    } else {
        int hour = 0, min = 0, sec = 0;
        changed = clampFields(s.year, s.month, s.day, hour, min, sec);
    }
    if (changed)
        repairs.push_back("daily " + was + " is no date the game can go on from; set to " +
                          dateText(s.year, s.month, s.day));
}

void repairEnergyStamp(EnergyStamp& s, const engine::DateTime& now, std::vector<std::string>& repairs) {
    if (s.year == 0 && s.month == 0 && s.day == 0 && s.hour == 0 && s.min == 0 && s.sec == 0) return;
    const std::string was = dateText(s.year, s.month, s.day) + " " + std::to_string(s.hour) + ":" +
                            std::to_string(s.min) + ":" + std::to_string(s.sec);
    bool changed = false;
    if (!yearInRange(s.year)) {
        s = {now.year, now.month, now.day, now.hour, now.minute, now.second};
        changed = true;
    } else {
        changed = clampFields(s.year, s.month, s.day, s.hour, s.min, s.sec);
    }
    if (changed)
        repairs.push_back("energyUpdate " + was + " is no moment the game can go on from; set to " +
                          dateText(s.year, s.month, s.day) + " " + std::to_string(s.hour) + ":" +
                          std::to_string(s.min) + ":" + std::to_string(s.sec));
}

// Every item has its own uuid, and none is empty: the first holder (the equipped items, then the depot
// in key order) keeps it, a later one (or one without) gets a new uuid.
void repairUuids(UserData& d, std::vector<std::string>& repairs) {
    std::set<std::string> seen;
    auto fresh = [&](const std::string& where, const std::string& uuid) {
        std::string next = engine::services().uuid->generate();
        while (seen.count(next))
            next = engine::services().uuid->generate();
        repairs.push_back(where +
                          (uuid.empty() ? " had no uuid" : " had the uuid " + uuid + " of another item") +
                          "; gave it " + next);
        seen.insert(next);
        return next;
    };
    auto keeps = [&](const std::string& uuid) { return !uuid.empty() && seen.insert(uuid).second; };
    for (auto [name, item] :
         {std::pair{"prop.body", &d.prop.body}, std::pair{"prop.armor", &d.prop.armor},
          std::pair{"prop.wingman", &d.prop.wingman}, std::pair{"prop.weapon", &d.prop.weapon}}) {
        if (!keeps(item->uuid)) item->uuid = fresh(name, item->uuid);
    }
    auto rekey = [&](const char* name, auto& map) {
        using Map = std::remove_reference_t<decltype(map)>;
        Map kept;
        for (auto& [key, item] : map) {
            if (keeps(key)) {
                kept.emplace(key, item);
                continue;
            }
            const std::string uuid = fresh(std::string("depot.") + name + "[" + key + "]", key);
            auto copy = item;
            copy.uuid = uuid;
            kept.emplace(uuid, copy);
        }
        map.swap(kept);
    };
    rekey("equipment", d.depot.equipment);
    rekey("resource", d.depot.resource);
    rekey("material", d.depot.material);
}

} // namespace

void repairUserData(UserData& d, const engine::DateTime& now, std::vector<std::string>& repairs) {
    repairChain("task1", d.task.task1, Task1Conf, repairs);
    repairChain("task2", d.task.task2, Task2Conf, repairs);
    repairChain("task3", d.task.task3, Task3Conf, repairs);
    repairCount("boomNum", d.boomNum, 0, repairs);
    repairCount("protectNum", d.protectNum, 0, repairs);
    // A capacity below the new record's is the player's own, also below the item count (a win's drops
    // go into a full depot); only one below 0 is damage, and it rises to the count, which the depot can
    // go on from.
    if (d.depotCapacity < 0)
        repairCount("depotCapacity", d.depotCapacity,
                    static_cast<int>(d.depot.equipment.size() + d.depot.resource.size()), repairs);
    repairDaily(d.daily, now, repairs);
    repairEnergyStamp(d.energyUpdate, now, repairs);
    repairUuids(d, repairs);
}
