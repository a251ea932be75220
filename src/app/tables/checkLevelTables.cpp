/*
 * Checks the level tables: each level's description, its waves and bonus waves, and whether its
 * drop quotas can be spread over its enemies. checkLevels walks the levels in order, sends each
 * through checkInfo and, where it has a GameList row, checkWaves, and ends with the bonus waves;
 * both kinds of wave pass their entries to checkSpawn. checkDrops stands apart and tests row
 * numbers itself before indexing, so it can also run on tables in which checkLevels found errors.
 * The tables stay unchanged, and findings go into the shared error list.
 */
#include "dataEnemy.h"
#include "tableChecks.h"
#include <algorithm>
#include <cmath>

namespace tableChecks {

namespace {

constexpr int SCENE_COUNT = 7;
// Bounds the propID of a level's listed props; the message in checkInfo spells the number out and
// has to change with it.
constexpr int LAST_ITEM_DROP = 69; // ItemIds 1..69: materials, resources, equipment

// Builds the row name used in reports; wave and entry count from 1, because 0 means the part is
// left out. Level 12, wave 3, entry 2 gives "12/3/2", and level 12 alone gives "12".
std::string rowOf(int level, int wave = 0, int entry = 0) {
    std::string r = std::to_string(level);
    if (wave) r += "/" + std::to_string(wave);
    if (entry) r += "/" + std::to_string(entry);
    return r;
}

// A wave's boss is a form that starts a fight: X00001, X00002, X10001 or X10101.
bool opensFight(int bossId) {
    // The forms 10002 and 10102 are refused, as a fight only reaches them when the first form is
    // destroyed.
    int v = bossId - bossNumberOf(bossId) * 100000;
    return bossNumberOf(bossId) >= 1 && bossNumberOf(bossId) <= BOSS_COUNT &&
           (v == 1 || v == 2 || v == 10001 || v == 10101);
}

// Whether a straight flight from a spawn point along `angle` (degrees clockwise from up) meets the
// screen of the standard 640 x 960 layout. One that misses is taken off the field unseen, and the pickups
// planned for it are lost.
bool flightCrossesScreen(int positionID, double angle) {
    const float w = 640, h = 960;
    const SpawnPoint p = dataEnemy::spawnPointFor(positionID, w, h);
    const double rad = angle * 3.14159265358979323846 / 180;
    // The angle runs clockwise from up, so the sine goes to x and the cosine to y: 0 degrees is
    // (0, 1) and 90 degrees is (1, 0).
    const double dir[2] = {std::sin(rad), std::cos(rad)};
    const double from[2] = {p.x, p.y};
    const double size[2] = {w, h};
    // The flight is cut to the stretch that lies within the screen on both axes. Starting enter at
    // 0 rules out a crossing that lies behind the spawn point.
    double enter = 0, leave = 1e9;
    for (int axis = 0; axis < 2; ++axis) {
        // With almost no movement on this axis the division below would blow up; the flight then
        // stays at its starting coordinate, which must already lie within the screen.
        if (std::abs(dir[axis]) < 1e-9) {
            if (from[axis] < 0 || from[axis] > size[axis]) return false;
            continue;
        }
        // Distances at which the flight meets the two edges of this axis. From (320, 1000)
        // straight down, y gives 1000 and 40, so enter is 40 and leave 1000: it crosses. Straight
        // up they are -1000 and -40, leave drops below enter, and it misses.
        const double a = -from[axis] / dir[axis], b = (size[axis] - from[axis]) / dir[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return enter <= leave;
}

// Shared by ordinary and bonus waves; the caller passes the table and row names under which errors
// appear. An unknown enemy does not end the check, so its position and time are still tested.
void checkSpawn(const BattleTables& t, const std::string& table, const std::string& row, int enemyID,
                int positionID, int time, TableErrors& errors) {
    auto enemy = t.enemys->find(enemyID);
    if (enemy == t.enemys->end()) {
        // The position is tested before spawnPointFor is asked for it; one out of range gets its
        // error further down instead.
        errors.add(table, row, "enemy " + std::to_string(enemyID) + " has no Enemys row");
    } else if (positionID >= 1 && positionID <= dataEnemy::SPAWN_POINT_COUNT) {
        // A trace that is not found is passed over here, because checkEnemyRow already reports it
        // against the enemy's own row.
        auto trace = t.eTraces->find(enemy->second.traceid);
        if (trace != t.eTraces->end() && trace->second.shape == TRACE_STRAIGHT &&
            !flightCrossesScreen(positionID, trace->second.angle))
            errors.add(table, row, "a straight flyer's path from its spawn point crosses the screen");
    }
    if (positionID < 1 || positionID > dataEnemy::SPAWN_POINT_COUNT)
        errors.add(table, row, "positionID is 1..24");
    if (time < 0) errors.add(table, row, "time is not negative");
}

// Here bossLevel says whether the level's info has a bossTexture; it must agree with whether the
// last wave opens with a boss, and a mismatch is reported in either direction.
void checkWaves(const BattleTables& t, int level, const LevelWaves& lv, bool bossLevel, TableErrors& errors) {
    const std::string table = "GameList";
    if (lv.sceneID < 1 || lv.sceneID > SCENE_COUNT) errors.add(table, rowOf(level), "sceneID is 1..7");
    if (lv.waves.empty()) {
        errors.add(table, rowOf(level), "a level has at least one wave");
        // The rest reads the last wave, which an empty level does not have.
        return;
    }
    int entries = 0;
    for (int w = 1; w <= lv.waveCount(); ++w) {
        const Wave& wave = lv.wave(w);
        if (wave.wid != w) errors.add(table, rowOf(level, w), "wid equals the wave's position");
        if ((wave.hpFactor && *wave.hpFactor <= 0) ||
            (wave.bulletAttackFactor && *wave.bulletAttackFactor <= 0))
            errors.add(table, rowOf(level, w), "wave factors are above 0");
        if (wave.entries.empty()) errors.add(table, rowOf(level, w), "a wave holds at least one entry");
        for (size_t i = 0; i < wave.entries.size(); ++i) {
            const WaveEntry& e = wave.entries[i];
            const std::string row = rowOf(level, w, static_cast<int>(i) + 1);
            checkSpawn(t, table, row, e.enemyID, e.positionID, e.time, errors);
            // Both parts matter: w must be the last wave and i its first entry, since the tests
            // below look for the boss only there.
            if (isBossId(e.enemyID) && !(w == lv.waveCount() && i == 0))
                errors.add(table, row, "a boss stands only as the first entry of the last wave");
        }
        // Bonus waves are left out of this count. With three entries quarterSize gives 1, 1, 1 and
        // 0, so one quarter would have no spawn number to offer; four entries give each quarter
        // one.
        entries += static_cast<int>(wave.entries.size());
    }
    // The drop spread divides the entries into quarters.
    if (entries < 4) errors.add(table, rowOf(level), "a level has at least four entries");

    const Wave& last = lv.wave(lv.waveCount());
    bool endsWithBoss = !last.entries.empty() && isBossId(last.entries.front().enemyID);
    const std::string lastRow = rowOf(level, lv.waveCount());
    if (bossLevel && !endsWithBoss)
        errors.add(table, lastRow, "a boss level's last wave starts with its boss");
    if (!bossLevel && endsWithBoss)
        errors.add(table, lastRow, "a level that ends with a boss has bossTexture");
    if (endsWithBoss) {
        int boss = last.entries.front().enemyID;
        // For ordinary waves both factors are optional; a wave that opens with a boss must set
        // them.
        if (!last.hpFactor || !last.bulletAttackFactor)
            errors.add(table, lastRow, "the boss wave carries hpFactor and bulletAttackFactor");
        if (!opensFight(boss))
            errors.add(table, lastRow, "boss " + std::to_string(boss) + " is a form that opens a fight");
    }
}

// Tests one level's description; previous is the level before it, or null for the first, which
// then has nothing to be compared with.
void checkInfo(const BattleTables& t, const LevelInfo& info, const LevelInfo* previous, TableErrors& errors) {
    const std::string table = "LevelInfoList";
    const std::string row = rowOf(info.id);
    auto fail = [&](const std::string& rule) { errors.add(table, row, rule); };
    if (info.name.empty()) fail("name is set");
    if (info.information.empty()) fail("information is set");
    // Each earlier level gives at most 3 stars, so level 1 must ask for 0 and level 5 for at most
    // 12.
    if (info.condition < 0 || info.condition > 3 * (info.id - 1))
        fail("condition can be met with the stars of the levels before it");
    if (info.enemyPower <= 0) fail("enemyPower is above 0");
    if (info.engine <= 0) fail("engine is above 0");
    if (info.timeLimit <= 0) fail("timeLimit is above 0");
    if (info.leaveLimit < 1 || info.leaveLimit > 4)
        fail("leaveLimit is 1..4 (the win screen has four slots)");
    if (info.bossInfo && !info.bossTexture) fail("bossInfo comes with bossTexture");
    if (previous) {
        // Equal values pass; only a drop from the level before is reported.
        if (info.condition < previous->condition) fail("condition does not fall from one level to the next");
        if (info.enemyPower < previous->enemyPower)
            fail("enemyPower does not fall from one level to the next");
    }
    // The tutorial's first two levels must not stop a new player at the power dialog.
    if (info.id <= 2 && info.enemyPower >= t.newPlayerPower)
        fail("enemyPower is below a new player's power (" + std::to_string(t.newPlayerPower) + ")");
    for (size_t i = 0; i < info.prop.size(); ++i) {
        const LevelProp& p = info.prop[i];
        const std::string propRow = row + "/prop " + std::to_string(i + 1);
        // The range comes first, so the catalogue is asked only about ids within 1..69. When
        // itemExists is not set, the catalogue test is skipped.
        if (p.propID < 1 || p.propID > LAST_ITEM_DROP)
            errors.add(table, propRow, "propID is an ItemId 1..69");
        else if (t.itemExists && !t.itemExists(p.propID))
            errors.add(table, propRow, "propID " + std::to_string(p.propID) + " has a catalogue row");
        if (p.propProbability < 0 || p.propProbability > 1)
            errors.add(table, propRow, "propProbability is 0..1");
    }
}

// Tests the bonus waves of each level that has them. A record for an unknown level gets one error
// and is skipped, as its wave count cannot be read.
void checkSpecialWaves(const BattleTables& t, TableErrors& errors) {
    const std::string table = "SpecialWave";
    for (const auto& [level, record] : *t.specialWaves) {
        const std::string row = rowOf(level);
        auto lv = t.gameList->find(level);
        if (lv == t.gameList->end()) {
            errors.add(table, row, "names a level of GameList");
            continue;
        }
        // The insertion point is drawn from 2..W.
        if (lv->second.waveCount() < 2)
            errors.add(table, row, "a level with bonus waves has at least two waves");
        if (record.probability2 < 0 || record.probability2 > 1)
            errors.add(table, row, "probability2 is 0..1");
        if (record.wave.empty()) errors.add(table, row, "a record holds at least one bonus wave");
        for (size_t w = 0; w < record.wave.size(); ++w) {
            if (record.wave[w].empty())
                errors.add(table, rowOf(level, static_cast<int>(w) + 1),
                           "a bonus wave holds at least one spawn");
            for (size_t i = 0; i < record.wave[w].size(); ++i) {
                const BonusSpawn& s = record.wave[w][i];
                // Waves and spawns are numbered from 1 as in GameList reports; only the table name
                // tells the two apart.
                const std::string srow = rowOf(level, static_cast<int>(w) + 1, static_cast<int>(i) + 1);
                checkSpawn(t, table, srow, s.enemyID, s.positionID, s.time, errors);
                if (isBossId(s.enemyID)) errors.add(table, srow, "a bonus wave holds no boss");
            }
        }
    }
}

} // namespace

// Levels are numbered by their place in LevelInfoList, and GameList and LevelLeave are looked up
// by that number rather than by info.id, so a wrong id does not hide errors in the other tables.
void checkLevels(const BattleTables& t, TableErrors& errors) {
    const int count = static_cast<int>(t.levelInfoList->size());
    const LevelInfo* previous = nullptr;
    for (int r = 1; r <= count; ++r) {
        const LevelInfo& info = (*t.levelInfoList)[static_cast<size_t>(r - 1)];
        if (info.id != r)
            errors.add("LevelInfoList", rowOf(r), "row r is level r (levels 1..N without gaps)");
        checkInfo(t, info, previous, errors);
        // Points into the list itself, which is constant here, so it stays valid for the next
        // round.
        previous = &info;
        auto lv = t.gameList->find(r);
        if (lv == t.gameList->end())
            errors.add("GameList", rowOf(r), "every level has a GameList row");
        else
            checkWaves(t, r, lv->second, info.bossTexture.has_value(), errors);
        if (!t.levelLeave->count(r)) errors.add("LevelLeave", rowOf(r), "every level has a LevelLeave row");
    }
    // The loop above finds levels without a row; this one and the next find rows without a level.
    // Together they demand the same level numbers in all three tables.
    for (const auto& [level, lv] : *t.gameList)
        if (level < 1 || level > count)
            errors.add("GameList", rowOf(level), "names a level of LevelInfoList");
    for (const auto& [level, quota] : *t.levelLeave)
        if (level < 1 || level > count)
            errors.add("LevelLeave", rowOf(level), "names a level of LevelInfoList");
    checkSpecialWaves(t, errors);
}

namespace {

// Spawn numbers the spread can give to pair number c: for quotas of 4 and more, the quarter that c
// selects (last, third, second, first, then round again), else any of 1..T.
int quarterSize(int T, int quarter) {
    // Keeps a number that falls exactly on a border out of the upper quarter. With T = 8 the
    // border 6 counts for the third quarter only, and the sizes are 2, 2, 2, 2; without it, 6
    // would be counted twice. With T = 10 they are 3, 2, 3, 2.
    const double eps = 0.00001;
    switch (quarter) {
    case 0:
        return T - static_cast<int>(std::ceil(3.0 * T / 4 + eps)) + 1;
    case 1:
        return static_cast<int>(std::floor(3.0 * T / 4 + eps)) -
               static_cast<int>(std::ceil(2.0 * T / 4 + eps)) + 1;
    case 2:
        return static_cast<int>(std::floor(2.0 * T / 4 + eps)) -
               static_cast<int>(std::ceil(1.0 * T / 4 + eps)) + 1;
    default:
        return static_cast<int>(std::floor(1.0 * T / 4 + eps));
    }
}

// Whether a quota can always be spread over T enemies, whatever amounts are drawn: at worst every pair
// carries min, so ceil(num / min) pairs need distinct spawn numbers, quarter by quarter.
bool quotaFits(const DropQuota& q, int T) {
    // Comes before the test of min, since an empty quota has min 0 and always fits.
    if (q.num == 0) return true;
    // Also keeps the division below from dividing by zero; checkDrops reports such a row under
    // LeaveChild as well.
    if (q.min < 1) return false;
    // Rounds up: num 10 with min 2 makes 5 pairs, and num 9 with min 2 also makes 5.
    int pairs = (q.num + q.min - 1) / q.min;
    if (q.num < 4) return pairs <= T;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Pairs are dealt out in turn, so the first quarters take the remainder: 5 pairs make 2,
        // 1, 1, 1. Four enemies offer only one number per quarter and fail; five offer 2, 1, 1, 1
        // and fit.
        int due = pairs / 4 + (quarter < pairs % 4 ? 1 : 0);
        if (due > quarterSize(T, quarter)) return false;
    }
    return true;
}

} // namespace

// First tests the quota rows themselves, then whether each level's seven quotas fit its enemies.
void checkDrops(const BattleTables& t, TableErrors& errors) {
    const int rows = static_cast<int>(t.leaveChild->size());
    for (int r = 1; r <= rows; ++r) {
        const DropQuota& q = (*t.leaveChild)[static_cast<size_t>(r - 1)];
        const std::string row = std::to_string(r);
        // A row number is therefore its amount plus one: row 1 is the empty quota, and a level
        // that names row 6 drops 5.
        if (q.num != r - 1) errors.add("LeaveChild", row, "row r holds num r - 1");
        if (q.num == 0 && (q.min != 0 || q.max != 0))
            errors.add("LeaveChild", row, "an empty quota has min and max 0");
        if (q.num > 0 && (q.min < 1 || q.max < q.min)) errors.add("LeaveChild", row, "1 <= min <= max");
    }
    const char* kindNames[7] = {"small star", "medium star", "big star",  "weapon +1",
                                "weapon +2",  "shield",      "hit points"};
    for (const auto& [level, quota] : *t.levelLeave) {
        auto lv = t.gameList->find(level);
        // The battle counts the entries after inserting bonus waves; without them it has the fewest.
        int T = 0;
        // T stays 0 for a level without a GameList row; the fit test below is then skipped, so the
        // missing row does not bring up seven more errors.
        if (lv != t.gameList->end())
            for (const Wave& w : lv->second.waves)
                T += static_cast<int>(w.entries.size());
        for (int kind = 1; kind <= 7; ++kind) {
            int r = quota.prop(kind);
            const std::string row = std::to_string(level) + "/prop_" + std::to_string(kind);
            // Must come before the indexing below, which takes r - 1 and would otherwise read
            // outside LeaveChild.
            if (r < 1 || r > rows) {
                errors.add("LevelLeave", row, "names a LeaveChild row");
                continue;
            }
            const DropQuota& q = (*t.leaveChild)[static_cast<size_t>(r - 1)];
            if (lv != t.gameList->end() && !quotaFits(q, T))
                errors.add("LevelLeave", row,
                           std::string("the ") + kindNames[kind - 1] + " quota of " + std::to_string(q.num) +
                               " can be spread over the level's " + std::to_string(T) + " enemies");
        }
    }
}

} // namespace tableChecks
