/*
 * Reads and changes the player record, which every function here reaches through rec(). Currency
 * changes end in flushData and most other saved changes in flushJson. The equip setters, the
 * sales, the gift_ functions, setLevelsState and increaseDepotMaxCapacity change only memory and
 * leave the save to their caller. Both flushes finish with readData, so energy, diamonds and coins
 * must go through their own functions: a value written straight into the record is replaced by the
 * one in the settings at the next flush.
 */
#include "dataUser.h"

#include "Saturating.h"
#include "UserRecordStore.h"
#include "dataPlayer.h"
#include "dataProp.h"
#include "engine/Log.h"
#include "engine/Services.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

UserData& rec() {
    return dataUser::user_data();
}

// Currencies are whole numbers: a fraction is dropped as the settings store it.
int wholePart(double v) {
    // NaN is the only value unequal to itself, and converting it to int would be undefined.
    if (!(v == v)) return 0; // NaN
    // The clamp comes before the cast because a double outside the int range has no defined
    // conversion. Truncation goes towards zero: 12.9 gives 12 and -30.5 gives -30.
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Read in place: the sorts look rows up at every comparison.
int qualityOfEquipment(int id) {
    auto it = PEquip.find(id);
    return it == PEquip.end() ? 0 : it->second.quality;
}

int qualityOfProp(int id) {
    auto it = PropConf.find(id);
    return it == PropConf.end() ? 0 : it->second.quality;
}

// Joins a stored item with its catalogue row for display. Attack is worked out from the row and
// the item's level; the attack stored in the item serves only when the row is missing, and then
// the catalogue fields keep their defaults.
EquipmentInfo infoOf(const EquipmentItem& item) {
    EquipmentInfo info;
    info.uuid = item.uuid;
    info.id = item.id;
    info.level = item.level;
    info.experience = item.experience;
    auto row = dataProp::getPlayerEquip(item.id);
    if (!row) {
        engine::logWarning("player record: equipment %d has no catalogue row", item.id);
        info.attack = item.attack;
        info.maxAttack = item.attack;
        return info;
    }
    info.attack = row->attackAt(item.level);
    info.maxAttack = row->attackAt(row->maxLevel);
    info.maxLevel = row->maxLevel;
    info.minLevel = row->minLevel;
    info.quality = row->quality;
    info.describe = row->describe;
    info.name = row->name;
    info.type = row->type;
    // A skillId of 0 means the item has no skill, so info.skill keeps its default.
    if (row->skillId != 0) info.skill = dataPlayer::getSkill(row->skillId);
    return info;
}

// The pointers lead to the record's own items, so writing through them changes the record. Depot
// items without a catalogue row have no known kind and are left out.
std::vector<EquipmentItem*> allOfKind(int kind, EquipmentItem& equipped, bool includeEquipped) {
    std::vector<EquipmentItem*> list;
    for (auto& [key, item] : rec().depot.equipment) {
        auto row = PEquip.find(item.id);
        if (row != PEquip.end() && row->second.kind == kind) list.push_back(&item);
    }
    std::stable_sort(list.begin(), list.end(), [](const EquipmentItem* a, const EquipmentItem* b) {
        return qualityOfEquipment(a->id) > qualityOfEquipment(b->id);
    });
    // Inserted after the sort, so the equipped item comes first whatever its quality.
    if (includeEquipped) list.insert(list.begin(), &equipped);
    return list;
}

// The pointers stay good while their entries remain in the map; selling an item leaves its pointer
// dangling, so lists should be fetched anew after a sale. Items of equal quality keep the map's
// order by uuid.
std::vector<DepotItem*> sortedByQuality(std::map<std::string, DepotItem>& map) {
    std::vector<DepotItem*> list;
    list.reserve(map.size());
    for (auto& [key, item] : map)
        list.push_back(&item);
    std::stable_sort(list.begin(), list.end(), [](const DepotItem* a, const DepotItem* b) {
        return qualityOfProp(a->id) > qualityOfProp(b->id);
    });
    return list;
}

// A level's entry, or nullptr after a console line naming the operation.
LevelProgress* entryOf(int levelId, const char* operation) {
    LevelProgress* e = rec().levels.find(levelId);
    if (!e)
        engine::logWarning("player record: %s: level %d has no entry (levels 1-%d are opened)", operation,
                           levelId, rec().levels.count());
    return e;
}

// Adds a new item at the row's lowest level without saving. The result lets addEquipment save only
// when something was stored, while gift_addEquipment ignores it.
bool storeEquipment(int equipmentId) {
    auto row = dataProp::getPlayerEquip(equipmentId);
    if (!row) {
        engine::logWarning("player record: equipment %d has no catalogue row; nothing added", equipmentId);
        return false;
    }
    EquipmentItem item;
    item.uuid = engine::services().uuid->generate();
    item.id = equipmentId;
    item.experience = 0;
    item.level = row->minLevel;
    item.attack = row->initAttack;
    item.tag = 0;
    // The item is keyed by its own uuid, the same value that sellEquipment later erases by.
    rec().depot.equipment[item.uuid] = item;
    return true;
}

bool storeDepotItem(int itemId, ItemClass want, std::map<std::string, DepotItem>& map) {
    // The class must match the target map and the catalogue must have a row. By the ItemId ranges,
    // 20 is a resource, so addMaterial(20) logs a line and stores nothing.
    if (itemClassOf(itemId) != want || !dataProp::getProp(itemId)) {
        engine::logWarning("player record: item %d does not belong in this depot map; nothing added", itemId);
        return false;
    }
    const std::string uuid = engine::services().uuid->generate();
    map[uuid] = DepotItem{uuid, itemId};
    return true;
}

// The slot's attack and tag keep their old values; infoOf computes the attack from the catalogue
// row when there is one.
void copyInto(EquipmentItem& slot, const EquipmentItem& item) {
    slot.id = item.id;
    slot.experience = item.experience;
    slot.level = item.level;
    slot.uuid = item.uuid;
}

} // namespace

namespace dataUser {

int getEnergy() {
    return rec().energy;
}
int getDiamond() {
    return rec().diamond;
}
int getCoins() {
    return rec().coins;
}
int getBoomNum() {
    return rec().boomNum;
}
int getProtectNum() {
    return rec().protectNum;
}

void increaseDiamond(double n) {
    // The sum is formed as a double, so it can't overflow an int before wholePart limits it. With
    // 50 diamonds, n = -80.5 gives -30.5, then -30, and is stored as 0.
    rec().diamond = std::max(0, wholePart(rec().diamond + n));
    engine::logDebug("user_data.diamond=%d", rec().diamond);
    flushData();
}

void increaseCoins(double n) {
    rec().coins = std::max(0, wholePart(rec().coins + n));
    flushData();
}

// The cap is tested on the unrounded sum: 90 + 15.7 gives 100, 40 + 2.9 gives 42 and 3 - 5 gives
// 0. An energy already above 100 comes down to 100 if the sum is still that high.
int energyPlus(int energy, double n) {
    const double sum = energy + n;
    return sum >= 100 ? 100 : std::max(0, wholePart(sum));
}

void increaseEnergy(double n) {
    rec().energy = energyPlus(rec().energy, n);
    flushData();
}

void increaseBoomNum(int n) {
    rec().boomNum = saturating::add(rec().boomNum, n);
    // Using one up (n below 0) changes only memory; the file learns of it at the next flushJson.
    if (n > 0) flushJson();
}

void increaseProtectNum(int n) {
    rec().protectNum = saturating::add(rec().protectNum, n);
    if (n > 0) flushJson();
}

bool getIsFirstPass() {
    return rec().isFirstPass;
}
void setIsFirstPass(bool flag) {
    rec().isFirstPass = flag;
    flushJson();
}

int getDepotMaxCapacity() {
    return rec().depotCapacity;
}
void increaseDepotMaxCapacity() {
    rec().depotCapacity = saturating::add(rec().depotCapacity, 10);
}
int getPropCount() {
    return static_cast<int>(rec().depot.equipment.size() + rec().depot.resource.size());
}

// Hands out the live stamp; a change made through the reference is saved only with the next
// flushJson, whereas setDaily saves at once.
DailyStamp& getDaily() {
    return rec().daily;
}
void setDaily(int year, int month, int day) {
    rec().daily = {year, month, day};
    flushJson();
}

void freshLevelTime() {
    for (LevelProgress& e : rec().levels)
        e.time = 0;
    flushJson();
}

TaskState& getTask() {
    return rec().task;
}

// Applies just the fields that are present in c, then saves once for all of them.
void setTask(const TaskChanges& c) {
    TaskState& t = rec().task;
    auto take = [](auto& target, const auto& value) {
        // Tests whether a value is present, not whether it is nonzero, so a counter can be set to
        // 0 and a flag to false.
        if (value) target = *value;
    };
    take(t.task1, c.task1);
    take(t.task2, c.task2);
    take(t.task3, c.task3);
    take(t.task41, c.task41);
    take(t.task42, c.task42);
    take(t.task43, c.task43);
    take(t.task44, c.task44);
    take(t.task45, c.task45);
    take(t.task51.num, c.task51_n);
    take(t.task52.num, c.task52_n);
    take(t.task53.num, c.task53_n);
    take(t.task51.isFinish1, c.task51_i1);
    take(t.task52.isFinish1, c.task52_i1);
    take(t.task53.isFinish1, c.task53_i1);
    take(t.task51.isFinish3, c.task51_i3);
    take(t.task52.isFinish3, c.task52_i3);
    take(t.task53.isFinish3, c.task53_i3);
    flushJson();
}

EnergyStamp& getEnergyUpdate() {
    return rec().energyUpdate;
}
void setEnergyUpdate(int year, int month, int day, int hour, int min, int sec) {
    rec().energyUpdate = {year, month, day, hour, min, sec};
    flushJson();
}

LevelList& getLevels() {
    return rec().levels;
}

void setLevelsState(int levelId, bool value) {
    if (LevelProgress* e = entryOf(levelId, "setLevelsState")) e->state = value;
}

void increaseLevelTime(int levelId) {
    // A level without an entry is passed over silently here, unlike in setLevelsState.
    if (LevelProgress* e = rec().levels.find(levelId)) saturating::raise(e->time, 1);
    flushJson();
}

void insertLevel(int levelId, const LevelProgress& entry) {
    // Entries must follow one another without a gap, so a refused insert changes nothing and skips
    // the save.
    if (!rec().levels.insert(levelId, entry)) {
        engine::logWarning(
            "player record: insertLevel: level %d would leave a gap after level %d; not inserted", levelId,
            rec().levels.count());
        return;
    }
    flushJson();
}

void passLevel(int levelId, int star) {
    LevelList& levels = rec().levels;
    // The level info opens a level before its battle; should that entry be missing, the next level in
    // line still gets one so that the win is kept.
    if (!levels.has(levelId) && levelId == levels.count() + 1) {
        engine::logWarning("player record: passLevel: level %d had no entry; opened it", levelId);
        levels.append(LevelProgress{});
    }
    // Looked up only now, as the entry may have been appended just above.
    LevelProgress* e = entryOf(levelId, "passLevel");
    if (!e) return;
    // Counts every win, including one with fewer stars than the best so far. Such a win returns on
    // the next line, and its count waits in memory for the next save.
    saturating::raise(e->total, 1);
    if (star < e->star) return;
    // Must run before star is overwritten, since a stored 0 is what marks the first pass.
    // setIsFirstPass saves by itself while the old star is still in place, so the flushJson at the
    // end is needed to write the new one.
    if (e->star == 0) setIsFirstPass(true);
    e->star = star;
    flushJson();
}

EquipmentInfo getBodyData() {
    return infoOf(rec().prop.body);
}
EquipmentInfo getArmorData() {
    return infoOf(rec().prop.armor);
}
EquipmentInfo getWingmanData() {
    return infoOf(rec().prop.wingman);
}
EquipmentInfo getWeaponsData() {
    return infoOf(rec().prop.weapon);
}
// As with the other three slots, the item is copied in; the depot is not touched, so taking it out
// there is a separate step for the caller.
void setBodyData(const EquipmentItem& item) {
    copyInto(rec().prop.body, item);
}
void setArmorData(const EquipmentItem& item) {
    copyInto(rec().prop.armor, item);
}
void setWingmanData(const EquipmentItem& item) {
    copyInto(rec().prop.wingman, item);
}
void setWeaponsData(const EquipmentItem& item) {
    copyInto(rec().prop.weapon, item);
}

// Does nothing for an unknown uuid. Several sales can share one save by the caller.
void sellEquipment(const std::string& uuid) {
    rec().depot.equipment.erase(uuid);
}
void sellResource(const std::string& uuid) {
    rec().depot.resource.erase(uuid);
}
void sellMaterial(const std::string& uuid) {
    rec().depot.material.erase(uuid);
}

void addEquipment(int equipmentId) {
    if (storeEquipment(equipmentId)) flushJson();
}
void addResource(int itemId) {
    if (storeDepotItem(itemId, ItemClass::Resource, rec().depot.resource)) flushJson();
}
void addMaterial(int itemId) {
    if (storeDepotItem(itemId, ItemClass::Material, rec().depot.material)) flushJson();
}
// The gift_ functions store like their add counterparts but don't write the file, so a gift of
// many items costs one flushJson by the caller.
void gift_addEquipment(int equipmentId) {
    storeEquipment(equipmentId);
}
void gift_addResource(int itemId) {
    storeDepotItem(itemId, ItemClass::Resource, rec().depot.resource);
}
void gift_addMaterial(int itemId) {
    storeDepotItem(itemId, ItemClass::Material, rec().depot.material);
}

// Erasing first keeps the new item when key equals item.uuid. Because of that order, item must be
// a copy and not a reference to the entry under key, which is gone before item is read.
void gift_updateEquimnet(const std::string& key, const EquipmentItem& item) {
    rec().depot.equipment.erase(key);
    rec().depot.equipment[item.uuid] = item;
}

std::vector<EquipmentItem*> getDepotEquiment() {
    std::vector<EquipmentItem*> list;
    for (auto& [key, item] : rec().depot.equipment)
        list.push_back(&item);
    std::stable_sort(list.begin(), list.end(), [](const EquipmentItem* a, const EquipmentItem* b) {
        return qualityOfEquipment(a->id) > qualityOfEquipment(b->id);
    });
    return list;
}
std::vector<DepotItem*> getDepotResource() {
    return sortedByQuality(rec().depot.resource);
}
std::vector<DepotItem*> getDepotMaterial() {
    return sortedByQuality(rec().depot.material);
}

int getMaxLevel() {
    const UserData& d = rec();
    // The result is at least 1, even with an empty depot. The equipped slots are held apart from
    // the depot and so are looked at separately.
    int best = 1;
    for (const auto& [key, item] : d.depot.equipment)
        best = std::max(best, item.level);
    for (const EquipmentItem* item : {&d.prop.body, &d.prop.armor, &d.prop.wingman, &d.prop.weapon})
        best = std::max(best, item->level);
    return best;
}

std::vector<EquipmentItem*> getAllBody(bool includeEquipped) {
    return allOfKind(KIND_BODY, rec().prop.body, includeEquipped);
}
std::vector<EquipmentItem*> getAllArmor(bool includeEquipped) {
    return allOfKind(KIND_ARMOR, rec().prop.armor, includeEquipped);
}
std::vector<EquipmentItem*> getAllWingman(bool includeEquipped) {
    return allOfKind(KIND_WINGMAN, rec().prop.wingman, includeEquipped);
}
std::vector<EquipmentItem*> getAllWeapon(bool includeEquipped) {
    return allOfKind(KIND_WEAPON, rec().prop.weapon, includeEquipped);
}

} // namespace dataUser
