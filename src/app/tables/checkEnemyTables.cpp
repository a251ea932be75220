/*
 * Checks the tables of enemies, bosses, drops and turret slots against each other, and adds a line
 * to the caller's error list for a broken rule instead of stopping. The text of an error words the
 * rule that should hold, not what went wrong. checkEnemies goes row by row and follows the ids a
 * row names into other tables; checkBosses follows a boss id through its forms to the rows those
 * forms need. The two share only the constant tables and the error list, so neither needs the
 * other to have run.
 */
#include "dataEnemy.h"
#include "tableChecks.h"
#include <set>

namespace tableChecks {

namespace {

// Optional fields are tested only when set, so a row without initTime, weaponids, laserids or
// leaveid passes those rules. No test returns early: a row that breaks three rules gets three
// lines.
void checkEnemyRow(const BattleTables& t, int key, const EnemyRow& e, TableErrors& errors) {
    const std::string table = "Enemys";
    const std::string row = std::to_string(key);
    auto fail = [&](const std::string& rule) { errors.add(table, row, rule); };
    if (e.id != key) fail("id equals its key");
    if (e.hp <= 0) fail("hp is above 0");
    if (e.scale <= 0 || e.rate <= 0) fail("scale and rate are above 0");
    if (e.initTime && *e.initTime <= 0) fail("initTime is above 0 when set");
    if (e.hpBar < 0) fail("hpBar is not negative");
    if (e.isDisappear != 0 && e.isDisappear != 1) fail("isDisappear is 0 or 1");
    // The message spells out the upper bound, so it has to change together with REGION_COUNT.
    if (e.regionID < 1 || e.regionID > dataEnemy::REGION_COUNT) fail("regionID is 1..18");
    if (!t.eTraces->count(e.traceid)) fail("traceid " + std::to_string(e.traceid) + " names an ETraces row");
    if (e.textureid && !t.eTextures->count(*e.textureid))
        fail("textureid " + std::to_string(*e.textureid) + " names an ETextures row");
    // Only a boss may leave textureid unset; one that is set must exist, whoever owns it.
    if (!e.textureid && !isBossId(key)) fail("an ordinary enemy has a textureid");
    if (e.weaponids)
        for (int id : idsOf(*e.weaponids, table, row, errors))
            if (!t.eBullets->count(id)) fail("weapon " + std::to_string(id) + " names an EBullets row");
    if (e.laserids)
        for (int id : idsOf(*e.laserids, table, row, errors))
            if (!t.eLasers->count(id)) fail("laser " + std::to_string(id) + " names an ELasers row");
    if (e.leaveid && !t.eLeaves->count(*e.leaveid))
        fail("leaveid " + std::to_string(*e.leaveid) + " names an ELeaves row");
}

} // namespace

// Rows are tested against the key they are stored under, because other tables look them up by key
// and a differing id would point elsewhere.
void checkEnemies(const BattleTables& t, TableErrors& errors) {
    for (const auto& [key, e] : *t.enemys)
        checkEnemyRow(t, key, e, errors);
    for (const auto& [key, e] : *t.eBullets)
        checkWeaponEntry("EBullets", key, e, false, errors);
    for (const auto& [key, e] : *t.eLasers)
        checkLaserEntry("ELasers", key, e, true, errors);
    for (const auto& [key, entries] : *t.eLeaves)
        for (size_t i = 0; i < entries.size(); ++i) {
            const DropEntry& d = entries[i];
            // Entries are counted from 1 in the report: the first entry of list 12 reads "12/1".
            const std::string row = std::to_string(key) + "/" + std::to_string(i + 1);
            if (d.id != key) errors.add("ELeaves", row, "id is the table's own number");
            if (d.rewardID < 1 || d.rewardID > 7) errors.add("ELeaves", row, "rewardID is a RewardKind 1..7");
            if (d.rewardProbability < 0 || d.rewardProbability > 1)
                errors.add("ELeaves", row, "rewardProbability is 0..1");
        }
    for (const auto& [key, tex] : *t.eTextures) {
        // Needs an x, then at least one digit and nothing else: "x12" passes, "x" fails on its
        // length and "x1a" on its last letter.
        bool named = tex.texture.size() > 1 && tex.texture[0] == 'x' &&
                     tex.texture.find_first_not_of("0123456789", 1) == std::string::npos;
        if (tex.id != key) errors.add("ETextures", std::to_string(key), "id equals its key");
        if (!named) errors.add("ETextures", std::to_string(key), "texture is \"x\" and a number");
    }
    for (const auto& [key, trace] : *t.eTraces) {
        if (trace.id != key) errors.add("ETraces", std::to_string(key), "id equals its key");
        if (trace.shape < TRACE_RECTANGLE || trace.shape > TRACE_STRAIGHT)
            errors.add("ETraces", std::to_string(key), "shape is 1..5");
        // The distance of a straight trace is not tested, so any value passes there.
        if (trace.shape != TRACE_STRAIGHT && trace.distance < 0)
            errors.add("ETraces", std::to_string(key), "distance is not negative");
    }
}

// Works from both ends: from the bosses that levels fight to their star entries, then from the
// star entries back to valid boss forms.
void checkBosses(const BattleTables& t, TableErrors& errors) {
    // A two-form boss becomes id + 1 at its first destruction.
    for (const auto& [key, e] : *t.enemys) {
        if (!isBossId(key) || key >= 600000) continue;
        // Taking off the boss number leaves the form: 310001 gives 10001, so row 310002 must
        // exist.
        int variant = key - bossNumberOf(key) * 100000;
        if ((variant == 10001 || variant == 10101) && !t.enemys->count(key + 1))
            errors.add("Enemys", std::to_string(key),
                       "the second form " + std::to_string(key + 1) + " has a row");
    }
    // Every boss a level fights must throw out stars at its final destruction.
    std::set<int> fought;
    // Bonus waves are not searched, since checkSpecialWaves turns down a boss there. The set
    // reports a boss once, however many levels fight it.
    for (const auto& [level, lv] : *t.gameList)
        for (const Wave& w : lv.waves)
            for (const WaveEntry& e : w.entries)
                if (isBossId(e.enemyID)) fought.insert(e.enemyID);
    for (int boss : fought) {
        int variant = boss - bossNumberOf(boss) * 100000;
        // A boss with a second form is looked up under that form: 210101 needs an entry for
        // 210102, while 200002 needs one for itself.
        int finalForm = variant >= 10000 ? boss + 1 : boss;
        if (!t.rewardData->count(finalForm))
            errors.add("RewardData", std::to_string(finalForm),
                       "a boss that a level fights has a star entry");
    }
    for (const auto& [key, counts] : *t.rewardData) {
        int v = key - bossNumberOf(key) * 100000;
        // These are the ids the finalForm step above can produce for a valid opening form; an
        // entry under 10001 or 10101 would belong to a form that still changes.
        if (bossNumberOf(key) < 1 || bossNumberOf(key) > BOSS_COUNT ||
            !(v == 1 || v == 2 || v == 10002 || v == 10102))
            errors.add("RewardData", std::to_string(key), "keys the final form of a boss 1..5");
        for (int c : counts)
            if (c < 0) errors.add("RewardData", std::to_string(key), "star counts are not negative");
    }
    // Turret slots: the keys name the forms that reach the phase, the ids name Enemys rows.
    for (int x = 1; x <= BOSS_COUNT; ++x)
        for (int phase = 1; phase <= 2; ++phase) {
            const auto& slots = t.turretSlots(x, phase);
            for (size_t i = 0; i < slots.size(); ++i) {
                const TurretSlot& s = slots[i];
                const std::string row = std::to_string(x) + "/" + std::to_string(phase) + "/" + s.name +
                                        " (" + std::to_string(i + 1) + ")";
                // Collected as a set and compared whole, so a missing key and a surplus key both
                // break the rule.
                std::set<int> keys;
                for (const auto& [bossId, turretId] : s.id) {
                    keys.insert(bossId);
                    if (!t.enemys->count(turretId))
                        errors.add("TurretTable", row,
                                   "turret " + std::to_string(turretId) + " has an Enemys row");
                }
                // BOSS_VARIANTS holds the two phases in turn, so steps of two from 0 pick the
                // first-phase forms and from 1 the second-phase ones.
                const int offset = phase == 1 ? 0 : 1;
                std::set<int> wanted = {bossIdOf(x, BOSS_VARIANTS[offset]),
                                        bossIdOf(x, BOSS_VARIANTS[2 + offset]),
                                        bossIdOf(x, BOSS_VARIANTS[4 + offset])};
                if (keys != wanted)
                    errors.add("TurretTable", row,
                               phase == 1 ? "a first-phase slot is keyed by X00001, X10001 and X10101"
                                          : "a second-phase slot is keyed by X00002, X10002 and X10102");
                if (s.name.empty()) errors.add("TurretTable", row, "names a bone");
                if (s.isLock != 0 && s.isLock != 1) errors.add("TurretTable", row, "isLock is 0 or 1");
            }
        }
}

} // namespace tableChecks
