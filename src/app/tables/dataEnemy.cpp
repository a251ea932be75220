/*
 * Joins an enemy row with copies of the weapon, beam, drop, texture and path rows it names, and
 * turns screen fractions into spawn points and regions. getEnemy finds the row and recordOf joins
 * it; an unknown enemy gives nothing, while a linked row that is absent just leaves its part of
 * the record empty. Points and regions sit in one shared static Field, filled by load or by the
 * first lookup. spawnPointFor and regionFor do the arithmetic without touching that state.
 */
#include "dataEnemy.h"
#include "app/TextUtil.h"
#include "datas/EBullets.h"
#include "datas/ELasers.h"
#include "display.h"
#include <array>
#include <charconv>
#include <string>

namespace dataEnemy {

namespace {

struct Field {
    bool loaded = false;
    std::array<SpawnPoint, SPAWN_POINT_COUNT> points;
    std::array<Region, REGION_COUNT> regions;
};

// load must go through this and not through field(): loaded is still false while load runs, so
// field() would call load again without end.
Field& storage() {
    static Field f;
    return f;
}

// Reads the display size at the first lookup, so points and regions keep whatever size display had
// at that moment.
Field& field() {
    if (!storage().loaded) load();
    return storage();
}

// The fractions of the screen: x1, y1 (top), x2, y2 (bottom).
constexpr float REGION_FRACTIONS[REGION_COUNT][4] = {
    {0, 0.9f, 0.5f, 0.7f}, {0.25f, 0.9f, 0.75f, 0.7f}, {0.5f, 0.9f, 1, 0.7f}, {0, 0.9f, 1, 0.7f},
    {0, 0.7f, 0.5f, 0.5f}, {0.25f, 0.7f, 0.75f, 0.5f}, {0.5f, 0.7f, 1, 0.5f}, {0, 0.7f, 1, 0.5f},
    {0, 0.5f, 0.5f, 0.3f}, {0.25f, 0.5f, 0.75f, 0.3f}, {0.5f, 0.5f, 1, 0.3f}, {0, 0.5f, 1, 0.3f},
    {0, 0.9f, 0.5f, 0.6f}, {0.5f, 0.9f, 1, 0.6f},      {0, 0.6f, 0.5f, 0.3f}, {0.5f, 0.6f, 1, 0.3f},
    {0, 0.9f, 1, 0.6f},    {0, 0.6f, 1, 0.3f},
};

// The order and duplicates of the list are kept: "3;3" gives two separate copies of row 3. An id
// without a row is dropped, so the result can be shorter than the list.
template <class Row> std::vector<Row> rowsOf(const IdList& ids, const std::map<int, Row>& table) {
    std::vector<int> numbers;
    if (const int* one = std::get_if<int>(&ids)) {
        numbers.push_back(*one);
    } else {
        // A field that is not a number adds nothing; the table check reports it.
        for (const std::string& f : split(std::get<std::string>(ids), ";")) {
            int id = 0;
            auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), id);
            if (ec == std::errc() && end == f.data() + f.size()) numbers.push_back(id);
        }
    }
    std::vector<Row> out;
    for (int id : numbers) {
        auto it = table.find(id);
        if (it != table.end()) out.push_back(it->second);
    }
    return out;
}

} // namespace

SpawnPoint spawnPointFor(int i, float w, float h) {
    // Eight points 200 px beyond the left edge rising, eight on the top edge, eight beyond the right edge
    // falling.
    if (i < 1 || i > SPAWN_POINT_COUNT) return {};
    // k counts upwards from the lowest point: 1 gives 19/64 of the height and 8 gives 61/64.
    auto sideFraction = [](int k) { return (19.0f + 6.0f * static_cast<float>(k - 1)) / 64.0f; };
    if (i <= 8) return {-200, h * sideFraction(i)};
    // The centres of eight equal columns: with w = 640, point 9 lies at x = 40 and point 16 at x =
    // 600.
    if (i <= 16) return {w * (2.0f * static_cast<float>(i - 8) - 1) / 16.0f, h};
    // 25 - i turns 17..24 into 8..1, so the right side mirrors the left from the top down: 17 is
    // level with 8, and 24 with 1.
    return {w + 200, h * sideFraction(25 - i)};
}

Region regionFor(int i, float w, float h) {
    if (i < 1 || i > REGION_COUNT) return {};
    const float* f = REGION_FRACTIONS[i - 1];
    // On a screen of 640 by 1000, region 2 spans x 160 to 480 and y from 900 down to 700.
    return {f[0] * w, f[1] * h, f[2] * w, f[3] * h};
}

void load() {
    Field& f = storage();
    for (int i = 1; i <= SPAWN_POINT_COUNT; ++i)
        f.points[i - 1] = spawnPointFor(i, display::width, display::height);
    for (int i = 1; i <= REGION_COUNT; ++i)
        f.regions[i - 1] = regionFor(i, display::width, display::height);
    f.loaded = true;
}

std::optional<Region> getRegion(int i) {
    if (i < 1 || i > REGION_COUNT) return std::nullopt;
    return field().regions[i - 1];
}

std::optional<SpawnPoint> getPosition(int i) {
    if (i < 1 || i > SPAWN_POINT_COUNT) return std::nullopt;
    return field().points[i - 1];
}

std::optional<EnemyRecord> getEnemy(int enemyId) {
    auto it = Enemys.find(enemyId);
    if (it == Enemys.end()) return std::nullopt;
    return recordOf(it->second);
}

EnemyRecord recordOf(const EnemyRow& row) {
    EnemyRecord record;
    // Assigns only the EnemyRow part of the record; the joined members stay empty until the
    // lookups below fill them.
    static_cast<EnemyRow&>(record) = row;
    if (record.weaponids) record.weapon = rowsOf(*record.weaponids, EBullets);
    if (record.laserids) record.laser = rowsOf(*record.laserids, ELasers);
    if (record.leaveid) {
        auto leave = ELeaves.find(*record.leaveid);
        if (leave != ELeaves.end()) record.leave = leave->second;
    }
    if (record.textureid) {
        auto texture = ETextures.find(*record.textureid);
        if (texture != ETextures.end()) record.texture = texture->second;
    }
    // Unlike leaveid and textureid, traceid is not optional, so it is looked up for every row.
    auto trace = ETraces.find(record.traceid);
    if (trace != ETraces.end()) record.trace = trace->second;
    return record;
}

} // namespace dataEnemy
