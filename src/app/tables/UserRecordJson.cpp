/*
 * Converts a UserData to the save file's JSON and back, and carries along keys for which the
 * record has no field. Reading writes over a record that already holds fallback values, and
 * whatever is refused adds a line to the one repairs list that all the readers share. Unknown keys
 * take a separate path: unknownKeys compares the raw JSON with the table in recordShape, and
 * addUnknownKeys later puts the difference into what encodeUserData built. A new field therefore
 * needs a place in the encoder, in the reading code and in recordShape. Item ids are looked up
 * through dataProp while reading, so the catalogue has to be ready before mergeUserData runs.
 */
#include "UserRecordJson.h"

#include "Trade.h"
#include "dataProp.h"
#include "engine/Services.h"

#include <algorithm>
#include <climits>
#include <cmath>

using nlohmann::json;

namespace {

// Every inner pair starts with a string, which is what makes the JSON library build an object here
// and not an array of arrays. The tag is written but not read back: mergeUserData sets it from the
// place where the item was found.
json encodeItem(const EquipmentItem& item) {
    return {{"uuid", item.uuid},     {"id", item.id},  {"level", item.level}, {"experience", item.experience},
            {"attack", item.attack}, {"tag", item.tag}};
}

json encodeCounter(const ChallengeCounter& c) {
    return {{"num", c.num}, {"isFinish1", c.isFinish1}, {"isFinish3", c.isFinish3}};
}

// A whole number, also when written with a fraction of zero ("3.0").
std::optional<int> wholeNumber(const json& v) {
    // Ids go through this strict test, while readInt cuts fractions off: 16.0 gives 16 here and
    // 16.5 gives nothing, so a damaged id cannot turn into the id of a neighbouring item.
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is tested before the cast, because converting a double that does not fit an
        // int is undefined behaviour.
        if (std::isfinite(d) && std::floor(d) == d && d >= INT_MIN && d <= INT_MAX)
            return static_cast<int>(d);
    }
    return std::nullopt;
}

// Reads the fields of one JSON object, noting what it had to leave at the template's value.
class FieldReader {
  public:
    // Keeps references to the object and to the repairs list, so both must outlive the reader;
    // only the path is its own copy. An empty path marks the top of the save file.
    FieldReader(const json& obj, std::string path, std::vector<std::string>& repairs)
        : obj_(obj), path_(std::move(path)), repairs_(repairs) {}

    // Writes the target only after every test has passed, so a refused value leaves the fallback
    // in place. A fraction is cut off (7.9 becomes 7), while 3000000000 is refused because it
    // exceeds INT_MAX.
    void readInt(const char* key, int& target) {
        const json* v = find(key);
        if (!v) return;
        // The type test must come first: get<double>() throws on a string or an object, and the
        // short circuit keeps it from being reached.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < INT_MIN ||
            v->get<double>() > INT_MAX) {
            wrong(key);
            return;
        }
        target = v->is_number_integer() ? v->get<int>() : static_cast<int>(v->get<double>());
    }
    void readDouble(const char* key, double& target) {
        const json* v = find(key);
        if (!v) return;
        if (!v->is_number() || !std::isfinite(v->get<double>())) {
            wrong(key);
            return;
        }
        target = v->get<double>();
    }
    void readBool(const char* key, bool& target) {
        const json* v = find(key);
        if (!v) return;
        if (!v->is_boolean()) {
            wrong(key);
            return;
        }
        target = v->get<bool>();
    }
    // An empty string counts as a wrong value, so an item whose stored uuid is empty keeps the
    // uuid that the caller had put in the target.
    void readString(const char* key, std::string& target) {
        const json* v = find(key);
        if (!v) return;
        if (!v->is_string() || v->get<std::string>().empty()) {
            wrong(key);
            return;
        }
        target = v->get<std::string>();
    }
    // The object under `key`, or nothing (noted) when it is missing or not an object.
    const json* object(const char* key) {
        const json* v = find(key);
        if (!v) return nullptr;
        if (!v->is_object()) {
            wrong(key);
            return nullptr;
        }
        // Points into the JSON that is being read, so it is valid only as long as that document is
        // neither changed nor destroyed.
        return v;
    }
    bool has(const char* key) const { return obj_.contains(key); }
    // Builds the name used in repair lines: "coins" at the top, "daily.year" in a reader whose
    // path is "daily".
    std::string path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

  private:
    // A missing key is noted here, once for all the read methods. For a key that may rightly be
    // absent, the caller must test for it first, as readLevelEntry does, or an intact save would
    // report a repair.
    const json* find(const char* key) {
        auto it = obj_.find(key);
        if (it == obj_.end()) {
            repairs_.push_back(path(key) + " was missing; took the new record's value");
            return nullptr;
        }
        return &*it;
    }
    void wrong(const char* key) {
        repairs_.push_back(path(key) + " had a wrong value; took the new record's value");
    }

    const json& obj_;
    std::string path_;
    std::vector<std::string>& repairs_;
};

void readCounter(const json& obj, const std::string& path, ChallengeCounter& c,
                 std::vector<std::string>& repairs) {
    FieldReader r(obj, path, repairs);
    r.readInt("num", c.num);
    r.readBool("isFinish1", c.isFinish1);
    r.readBool("isFinish3", c.isFinish3);
}

// A counter that is missing or not an object is noted by object() and keeps its fallback as a
// whole; inside a counter that is present, each field falls back by itself.
void readTask(const json& obj, TaskState& t, std::vector<std::string>& repairs) {
    FieldReader r(obj, "task", repairs);
    r.readInt("task1", t.task1);
    r.readInt("task2", t.task2);
    r.readInt("task3", t.task3);
    r.readInt("task41", t.task41);
    r.readInt("task42", t.task42);
    r.readInt("task43", t.task43);
    r.readInt("task44", t.task44);
    r.readInt("task45", t.task45);
    if (const json* c = r.object("task51")) readCounter(*c, "task.task51", t.task51, repairs);
    if (const json* c = r.object("task52")) readCounter(*c, "task.task52", t.task52, repairs);
    if (const json* c = r.object("task53")) readCounter(*c, "task.task53", t.task53, repairs);
}

// Reads one equipment item over `item`; false when it names no catalogue row (or one of the wrong kind).
bool readItem(const json& obj, const std::string& path, EquipmentItem& item, int wantKind,
              std::vector<std::string>& repairs) {
    // Every refusal comes before the first write to the item, so a false result leaves it as the
    // caller passed it.
    if (!obj.is_object()) {
        repairs.push_back(path + " is not an item");
        return false;
    }
    auto idIt = obj.find("id");
    const std::optional<int> maybeId = idIt == obj.end() ? std::nullopt : wholeNumber(*idIt);
    if (!maybeId) {
        repairs.push_back(path + " has no equipment id");
        return false;
    }
    const int id = *maybeId;
    auto row = dataProp::getPlayerEquip(id);
    // A wantKind of 0 accepts any kind, which the depot uses; the equipped slots pass their own
    // kind, so a weapon cannot end up in the armor slot.
    if (!row || (wantKind != 0 && row->kind != wantKind)) {
        repairs.push_back(path + " names equipment " + std::to_string(id) + ", which has no row of its kind");
        return false;
    }
    // The fallbacks for level, experience and attack come from the row of the id just read, not
    // from the item passed in, whose values may belong to different equipment. Only the uuid keeps
    // the caller's value when the save has none.
    item.id = id;
    item.level = row->minLevel;
    item.experience = 0;
    item.attack = row->initAttack;
    FieldReader r(obj, path, repairs);
    r.readString("uuid", item.uuid);
    r.readInt("level", item.level);
    r.readInt("experience", item.experience);
    r.readDouble("attack", item.attack);
    // Checked after reading, so it covers a stored level of any size: with a band of 1-10, a
    // stored 12 becomes 10 and a stored 0 becomes 1. std::clamp requires that the row's minLevel
    // is not above its maxLevel.
    if (item.level < row->minLevel || item.level > row->maxLevel) {
        repairs.push_back(path + ".level " + std::to_string(item.level) + " lay outside the band " +
                          std::to_string(row->minLevel) + "-" + std::to_string(row->maxLevel));
        item.level = std::clamp(item.level, row->minLevel, row->maxLevel);
    }
    if (item.experience < 0) {
        repairs.push_back(path + ".experience was negative");
        item.experience = 0;
    }
    return true;
}

void readLevelEntry(const json& obj, int levelId, LevelProgress& e, std::vector<std::string>& repairs) {
    FieldReader r(obj, "levels[" + std::to_string(levelId) + "]", repairs);
    r.readInt("star", e.star);
    // time and total are written by every save, but an entry that the game made before its first win
    // may lack total, and state is absent until a three-star win pays.
    if (obj.contains("time")) r.readInt("time", e.time);
    if (obj.contains("total")) r.readInt("total", e.total);
    if (obj.contains("state")) {
        bool s = false;
        r.readBool("state", s);
        // The optional is set only from a real boolean. A wrong type has been noted by readBool
        // and leaves state unset, which differs from false: encodeUserData writes false but leaves
        // an unset state out.
        if (obj["state"].is_boolean()) e.state = s;
    }
    if (e.star < 0 || e.star > 3) {
        repairs.push_back("levels[" + std::to_string(levelId) + "].star " + std::to_string(e.star) +
                          " lay outside 0..3");
        e.star = std::clamp(e.star, 0, 3);
    }
}

// levels as an array, or as an object keyed "1", "2", ... (how a sparse array may have been written);
// either way it is read up to its first gap.
void readLevels(const json& v, LevelList& levels, std::vector<std::string>& repairs) {
    // The template's levels are dropped before the type is looked at, so a wrong value really ends
    // with an empty list.
    levels.clear();
    // The pointers refer to elements of `v`, so nothing is copied until an entry is accepted.
    std::vector<const json*> byId; // index = level id - 1; nullptr for a gap
    if (v.is_array()) {
        for (const auto& e : v)
            byId.push_back(&e);
    } else if (v.is_object()) {
        int highest = 0;
        // The library's default object type sorts its keys as text, so "10" comes before "2";
        // placing each entry by its numeric id restores the level order.
        for (const auto& [key, e] : v.items()) {
            char* end = nullptr;
            const long id = std::strtol(key.c_str(), &end, 10);
            // Refuses keys without digits, with trailing characters or out of range. The upper
            // bound also limits the resize below, which would otherwise grow to whatever number a
            // damaged key holds.
            if (end == key.c_str() || *end != '\0' || id < 1 || id > 100000) {
                repairs.push_back("levels key \"" + key + "\" is no level id; dropped");
                continue;
            }
            // The table only grows, so entries placed earlier stay. Keys "1" and "3" give three
            // slots with the middle one null.
            if (id > highest) {
                byId.resize(static_cast<size_t>(id), nullptr);
                highest = static_cast<int>(id);
            }
            byId[static_cast<size_t>(id - 1)] = &e;
        }
    } else {
        repairs.push_back("levels had a wrong value; started with no levels");
        return;
    }
    for (size_t i = 0; i < byId.size(); ++i) {
        const json* e = byId[i];
        // An element that is not an object ends the list just as an empty slot does. LevelList has
        // no way to hold a hole, and skipping the bad entry would move each later one down to the
        // wrong level. With levels 1 and 3 present, level 1 is kept, the gap is reported at level
        // 2, and one entry is dropped.
        if (e == nullptr || !e->is_object()) {
            size_t after = 0;
            for (size_t k = i + 1; k < byId.size(); ++k)
                if (byId[k] != nullptr) ++after;
            repairs.push_back("levels had a gap at level " + std::to_string(i + 1) + "; the " +
                              std::to_string(after) + " entries after it were dropped");
            return;
        }
        LevelProgress entry;
        readLevelEntry(*e, static_cast<int>(i + 1), entry, repairs);
        levels.append(entry);
    }
}

// A depot map may be written as {} or, when empty, as []; anything else is dropped.
const json* depotMap(FieldReader& r, const json& depot, const char* key, std::vector<std::string>& repairs) {
    // Looks the key up directly and not through object(), because an empty array must pass without
    // a repair line. A null result means there is nothing to read, whether or not something was
    // wrong; the reader is used only to name the path.
    auto it = depot.find(key);
    if (it == depot.end()) {
        repairs.push_back(r.path(key) + " was missing; started empty");
        return nullptr;
    }
    if (it->is_array() && it->empty()) return nullptr;
    if (!it->is_object()) {
        repairs.push_back(r.path(key) + " had a wrong value; started empty");
        return nullptr;
    }
    return &*it;
}

void readDepotItems(const json& map, const char* name, ItemClass want, std::map<std::string, DepotItem>& out,
                    std::vector<std::string>& repairs) {
    out.clear();
    for (const auto& [key, v] : map.items()) {
        const std::string path = std::string("depot.") + name + "[" + key + "]";
        std::optional<int> maybeId;
        if (v.is_object() && v.contains("id")) maybeId = wholeNumber(v["id"]);
        // A missing or unusable id becomes -1 and goes through the same class and catalogue tests
        // as a real one.
        const int id = maybeId.value_or(-1);
        if (itemClassOf(id) != want || !dataProp::getProp(id)) {
            repairs.push_back(path + " names no " + name + " item; dropped");
            continue;
        }
        // The map key becomes the item's uuid; the uuid stored inside the entry is not consulted.
        out[key] = DepotItem{key, id};
    }
}

} // namespace

// Builds the record's own fields only; the trade journal and the unknown keys are added to the
// result by other functions.
json encodeUserData(const UserData& d) {
    // Created explicitly as an array, since a default json value is null and a record without
    // levels would then be saved as null. The depot maps below start as objects for the same
    // reason.
    json levels = json::array();
    for (const LevelProgress& e : d.levels) {
        json entry = {{"star", e.star}, {"time", e.time}, {"total", e.total}};
        // Left out while unset, so that reading the file back gives an unset optional again.
        if (e.state) entry["state"] = *e.state;
        levels.push_back(std::move(entry));
    }
    json equipment = json::object();
    for (const auto& [key, item] : d.depot.equipment)
        equipment[key] = encodeItem(item);
    json resource = json::object();
    for (const auto& [key, item] : d.depot.resource)
        resource[key] = {{"uuid", item.uuid}, {"id", item.id}};
    json material = json::object();
    for (const auto& [key, item] : d.depot.material)
        material[key] = {{"uuid", item.uuid}, {"id", item.id}};
    const TaskState& t = d.task;
    return {
        {"energy", d.energy},
        {"diamond", d.diamond},
        {"coins", d.coins},
        {"boomNum", d.boomNum},
        {"protectNum", d.protectNum},
        {"depotCapacity", d.depotCapacity},
        {"isFirstPass", d.isFirstPass},
        {"levels", std::move(levels)},
        {"daily", {{"year", d.daily.year}, {"month", d.daily.month}, {"day", d.daily.day}}},
        {"energyUpdate",
         {{"year", d.energyUpdate.year},
          {"month", d.energyUpdate.month},
          {"day", d.energyUpdate.day},
          {"hour", d.energyUpdate.hour},
          {"min", d.energyUpdate.min},
          {"sec", d.energyUpdate.sec}}},
        {"task",
         {{"task1", t.task1},
          {"task2", t.task2},
          {"task3", t.task3},
          {"task41", t.task41},
          {"task42", t.task42},
          {"task43", t.task43},
          {"task44", t.task44},
          {"task45", t.task45},
          {"task51", encodeCounter(t.task51)},
          {"task52", encodeCounter(t.task52)},
          {"task53", encodeCounter(t.task53)}}},
        {"prop",
         {{"body", encodeItem(d.prop.body)},
          {"armor", encodeItem(d.prop.armor)},
          {"wingman", encodeItem(d.prop.wingman)},
          {"weapon", encodeItem(d.prop.weapon)}}},
        {"depot",
         {{"equipment", std::move(equipment)},
          {"resource", std::move(resource)},
          {"material", std::move(material)}}},
    };
}

// Parts are handled independently, so damage in one does not stop the others from being read. The
// record should hold a new player's values on entry, since those are what the repair lines say was
// used.
void mergeUserData(const json& saved, UserData& d, std::vector<std::string>& repairs) {
    FieldReader r(saved, "", repairs);
    r.readInt("energy", d.energy);
    r.readInt("diamond", d.diamond);
    r.readInt("coins", d.coins);
    r.readInt("boomNum", d.boomNum);
    r.readInt("protectNum", d.protectNum);
    r.readInt("depotCapacity", d.depotCapacity);
    r.readBool("isFirstPass", d.isFirstPass);

    auto levelsIt = saved.find("levels");
    if (levelsIt == saved.end())
        repairs.push_back("levels was missing; started with no levels");
    else
        readLevels(*levelsIt, d.levels, repairs);

    if (const json* daily = r.object("daily")) {
        FieldReader dr(*daily, "daily", repairs);
        dr.readInt("year", d.daily.year);
        dr.readInt("month", d.daily.month);
        dr.readInt("day", d.daily.day);
    }
    if (const json* eu = r.object("energyUpdate")) {
        FieldReader er(*eu, "energyUpdate", repairs);
        er.readInt("year", d.energyUpdate.year);
        er.readInt("month", d.energyUpdate.month);
        er.readInt("day", d.energyUpdate.day);
        er.readInt("hour", d.energyUpdate.hour);
        er.readInt("min", d.energyUpdate.min);
        er.readInt("sec", d.energyUpdate.sec);
    }
    if (const json* task = r.object("task")) readTask(*task, d.task, repairs);

    if (const json* prop = r.object("prop")) {
        // Each slot holds a reference into the record, so assigning to s.item in the loop changes
        // d.prop itself.
        struct Slot {
            const char* key;
            EquipmentItem& item;
            int kind;
        } slots[] = {{"body", d.prop.body, KIND_BODY},
                     {"armor", d.prop.armor, KIND_ARMOR},
                     {"wingman", d.prop.wingman, KIND_WINGMAN},
                     {"weapon", d.prop.weapon, KIND_WEAPON}};
        for (Slot& s : slots) {
            auto it = prop->find(s.key);
            const std::string path = std::string("prop.") + s.key;
            if (it == prop->end()) {
                repairs.push_back(path + " was missing; equipped the starting item");
                continue;
            }
            // Starts from the template's item so that a save without a uuid still yields one, and
            // replaces the slot only after readItem has accepted the whole item.
            EquipmentItem item = s.item;
            if (readItem(*it, path, item, s.kind, repairs))
                s.item = item;
            else
                repairs.push_back(path + ": equipped the starting item instead");
            // Set for the saved item and for the starting item alike, since readItem does not read
            // the tag.
            s.item.tag = 1;
        }
    }

    if (const json* depot = r.object("depot")) {
        FieldReader dr(*depot, "depot", repairs);
        // Cleared before the map is looked up, so the template's equipment is gone even when the
        // save holds [] or no usable map.
        d.depot.equipment.clear();
        if (const json* eq = depotMap(dr, *depot, "equipment", repairs)) {
            for (const auto& [key, v] : eq->items()) {
                EquipmentItem item;
                // Given before reading so that a missing uuid falls back to the key; the
                // assignment after readItem then overrides a stored uuid that differs from it.
                item.uuid = key;
                const std::string path = "depot.equipment[" + key + "]";
                if (!readItem(v, path, item, 0, repairs)) {
                    repairs.push_back(path + " dropped");
                    continue;
                }
                // The map's key is the item's identity; the copy inside follows it.
                item.uuid = key;
                item.tag = 0;
                d.depot.equipment[key] = item;
            }
        }
        if (const json* res = depotMap(dr, *depot, "resource", repairs))
            readDepotItems(*res, "resource", ItemClass::Resource, d.depot.resource, repairs);
        if (const json* mat = depotMap(dr, *depot, "material", repairs))
            readDepotItems(*mat, "material", ItemClass::Material, d.depot.material, repairs);
    }
}

namespace {

// The three depot maps hold items keyed by uuid: their own keys are items, never unknown keys.
bool isItemMap(const std::string& parent, const std::string& key) {
    // The parent is checked as well, so an unknown object that happens to be called "material"
    // elsewhere in the file is not taken for a depot map.
    return parent == "depot" && (key == "equipment" || key == "resource" || key == "material");
}

// Where the game writes what: the fields of an object (a field without a shape holds a value), or the
// entries of a map keyed by uuid, or the elements of an array.
struct Shape {
    // Fields is used for objects with fixed keys, entries for maps with free keys, and elements
    // for arrays. When entries is set, unknownIn does not consult fields at all.
    std::map<std::string, const Shape*, std::less<>> fields;
    const Shape* entries = nullptr;
    const Shape* elements = nullptr;
};

// Must name every key that encodeUserData can write, including the optional state. A key left out
// here would count as unknown, and its old value would come back whenever the encoder omits it.
// The shapes point at one another, so they are static and are declared from the innermost
// outwards.
const Shape& recordShape() {
    static const Shape item{{{"uuid", nullptr},
                             {"id", nullptr},
                             {"level", nullptr},
                             {"experience", nullptr},
                             {"attack", nullptr},
                             {"tag", nullptr}}};
    static const Shape depotItem{{{"uuid", nullptr}, {"id", nullptr}}};
    static const Shape equipmentMap{{}, &item};
    static const Shape depotItemMap{{}, &depotItem};
    static const Shape depot{
        {{"equipment", &equipmentMap}, {"resource", &depotItemMap}, {"material", &depotItemMap}}};
    static const Shape prop{{{"body", &item}, {"armor", &item}, {"wingman", &item}, {"weapon", &item}}};
    static const Shape counter{{{"num", nullptr}, {"isFinish1", nullptr}, {"isFinish3", nullptr}}};
    static const Shape task{{{"task1", nullptr},
                             {"task2", nullptr},
                             {"task3", nullptr},
                             {"task41", nullptr},
                             {"task42", nullptr},
                             {"task43", nullptr},
                             {"task44", nullptr},
                             {"task45", nullptr},
                             {"task51", &counter},
                             {"task52", &counter},
                             {"task53", &counter}}};
    static const Shape daily{{{"year", nullptr}, {"month", nullptr}, {"day", nullptr}}};
    static const Shape stamp{{{"year", nullptr},
                              {"month", nullptr},
                              {"day", nullptr},
                              {"hour", nullptr},
                              {"min", nullptr},
                              {"sec", nullptr}}};
    static const Shape level{{{"star", nullptr}, {"time", nullptr}, {"total", nullptr}, {"state", nullptr}}};
    static const Shape levels{{}, nullptr, &level};
    // The trade journal is listed although encodeUserData does not write it; otherwise the journal
    // of an earlier save would be kept as an unknown key and put back into later ones.
    static const Shape top{{{"energy", nullptr},
                            {"diamond", nullptr},
                            {"coins", nullptr},
                            {"boomNum", nullptr},
                            {"protectNum", nullptr},
                            {"depotCapacity", nullptr},
                            {"isFirstPass", nullptr},
                            {"levels", &levels},
                            {"daily", &daily},
                            {"energyUpdate", &stamp},
                            {"task", &task},
                            {"prop", &prop},
                            {"depot", &depot},
                            {tradeJournal::FILE_FIELD, nullptr}}};
    return top;
}

// What `saved` holds beyond `shape`; null when nothing.
json unknownIn(const json& saved, const Shape& shape) {
    // Levels without unknown keys leave a null in the result, so that positions still match: if
    // only the second of two levels has an extra "foo": 1, the result is [null, {"foo": 1}]. If no
    // element has any, the whole array is reported as nothing.
    if (saved.is_array()) {
        if (!shape.elements) return json();
        json out = json::array();
        bool any = false;
        for (const json& e : saved) {
            json inner = unknownIn(e, *shape.elements);
            any = any || !inner.is_null();
            out.push_back(std::move(inner));
        }
        return any ? out : json();
    }
    // A value of another type than the game writes there was repaired away, and with it what it held.
    if (!saved.is_object() || shape.elements) return json();
    json out = json::object();
    for (const auto& [key, value] : saved.items()) {
        const Shape* inner = shape.entries;
        if (!inner) {
            auto field = shape.fields.find(key);
            if (field == shape.fields.end()) {
                // Taken whole, whatever its type. Even a null value is kept, because the object
                // around it is then no longer empty.
                out[key] = value;
                continue;
            }
            inner = field->second;
        }
        // A known field without a shape is a plain value that the record itself carries, so its
        // content is not searched.
        if (!inner) continue;
        json more = unknownIn(value, *inner);
        if (!more.is_null()) out[key] = std::move(more);
    }
    return out.empty() ? json() : out;
}

// Only adds: where the document already has a value, that value stays, and the walk goes deeper
// only when both sides are objects or both are arrays.
void addInto(json& doc, const json& unknown, const std::string& name, bool itemMap) {
    for (const auto& [key, value] : unknown.items()) {
        auto it = doc.find(key);
        if (it == doc.end()) {
            // In an item map a key missing from the document is an item the player no longer has.
            // Adding it would create an entry holding nothing but unknown keys, so it is skipped;
            // anywhere else a missing key is exactly what has to be put back.
            if (!itemMap) doc[key] = value;
            continue;
        }
        if (value.is_object() && it->is_object()) {
            // Passes the key down as the next parent name: from the top "depot" becomes the name,
            // and "equipment" below it is then recognised as an item map. One step further, inside
            // a single item, the test is false again and its unknown keys are added.
            addInto(*it, value, key, isItemMap(name, key));
        } else if (value.is_array() && it->is_array()) {
            // Pairs elements by index up to the shorter length, and the object test passes over
            // the nulls that unknownIn left as placeholders.
            for (std::size_t i = 0; i < value.size() && i < it->size(); ++i)
                if (value[i].is_object() && (*it)[i].is_object()) addInto((*it)[i], value[i], "", false);
        }
    }
}

} // namespace

json unknownKeys(const json& saved) {
    json out = unknownIn(saved, recordShape());
    // Turns the internal null for "nothing" into an empty object, so callers get an object in
    // every case.
    return out.is_object() ? out : json::object();
}

void addUnknownKeys(json& encoded, const json& unknown) {
    // Meant to run on the result of encodeUserData, since the current values must already be there
    // to take precedence over the saved ones.
    addInto(encoded, unknown, "", false);
}
