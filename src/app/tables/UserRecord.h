// The player record: currencies, progress on every opened level, clocks, tasks, equipped items and depot.
// Field names are those of the save file's keys.
#pragma once
#include "datas/SkillInfo.h"
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One opened level. An entry with star 0 has been opened but not yet won.
struct LevelProgress {
    int star = 0;              // best stars of a win, 0..3
    int time = 0;              // wins today
    int total = 0;             // wins ever
    std::optional<bool> state; // set once a three-star win has paid its coins
};

// The opened levels 1..n without gaps; entries are addressed by level id, never by position.
class LevelList {
  public:
    int count() const { return static_cast<int>(entries_.size()); }
    bool has(int levelId) const { return levelId >= 1 && levelId <= count(); }
    // The entry of a level, or nullptr when the level has none.
    LevelProgress* find(int levelId) {
        return has(levelId) ? &entries_[static_cast<std::size_t>(levelId - 1)] : nullptr;
    }
    const LevelProgress* find(int levelId) const {
        return has(levelId) ? &entries_[static_cast<std::size_t>(levelId - 1)] : nullptr;
    }
    // Puts the entry at the level's position, moving later entries up; only ids 1..n + 1 keep the list
    // without gaps, so others are refused (false).
    bool insert(int levelId, const LevelProgress& entry) {
        if (levelId < 1 || levelId > count() + 1) return false;
        entries_.insert(entries_.begin() + (levelId - 1), entry);
        return true;
    }
    void append(const LevelProgress& entry) { entries_.push_back(entry); }
    void clear() { entries_.clear(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<LevelProgress> entries_;
};

struct ChallengeCounter {
    int num = 0;            // wins today of one class of level
    bool isFinish1 = false; // today's reward claimed
    bool isFinish3 = false; // a second flag no task row uses
};

struct TaskState {
    int task1 = 1;   // current row of the first chain
    int task2 = 101; // of the second
    int task3 = 201; // of the third
    int task41 = 0;  // daily counters of the tasks 501..505; 2000 marks today's reward as claimed
    int task42 = 0;
    int task43 = 0;
    int task44 = 0;
    int task45 = 0;
    ChallengeCounter task51; // tasks 601, 602, 603
    ChallengeCounter task52;
    ChallengeCounter task53;
};

// The keys that `setTask` recognises; an absent one leaves its target alone.
struct TaskChanges {
    std::optional<int> task1{}, task2{}, task3{};
    std::optional<int> task41{}, task42{}, task43{}, task44{}, task45{};
    std::optional<int> task51_n{}, task52_n{}, task53_n{};
    std::optional<bool> task51_i1{}, task52_i1{}, task53_i1{};
    std::optional<bool> task51_i3{}, task52_i3{}, task53_i3{};
};

struct DailyStamp {
    int year = 0, month = 0, day = 0;
};

struct EnergyStamp {
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0;
};

struct EquipmentItem {
    std::string uuid;
    int id = 0; // equipment id (a PEquip key, not an ItemId)
    int level = 1;
    int experience = 0;
    double attack = 0; // stored with the item; screens compute the real value from the catalogue
    int tag = 0;       // 1 for the four equipped items, 0 in the depot
};

struct DepotItem {
    std::string uuid;
    int id = 0; // ItemId 16-30 in the resource map, 1-15 in the material map
};

struct EquippedItems {
    EquipmentItem body, armor, wingman, weapon;
};

struct Depot {
    std::map<std::string, EquipmentItem> equipment; // keyed by uuid
    std::map<std::string, DepotItem> resource;
    std::map<std::string, DepotItem> material;
};

struct UserData {
    int energy = 100;
    int diamond = 0;
    int coins = 10000;
    int boomNum = 0;
    int protectNum = 0;
    int depotCapacity = 1000000000;
    bool isFirstPass = false;
    LevelList levels;
    DailyStamp daily;
    EnergyStamp energyUpdate;
    TaskState task;
    EquippedItems prop;
    Depot depot;
};

// The computed view of an equipped item; a new value at every call.
struct EquipmentInfo {
    std::string uuid;
    int id = 0;
    int level = 0;
    int experience = 0;
    double attack = 0; // at the item's level, from the catalogue
    double maxAttack = 0;
    int maxLevel = 0;
    int minLevel = 0;
    int quality = 0;
    std::string describe;
    std::string name;
    int type = 0;
    std::optional<SkillInfo> skill;
};
