/*
 * Checks one bullet or beam row at a time and reads the id lists that point to such rows. The two
 * row checks test their rules independently through a small lambda that fills in table and row, so
 * one bad row can collect several errors. A flag picks the rules that differ between player and
 * enemy rows. idsOf reports what it cannot read but still returns the rest, so its caller can go
 * on checking.
 */
#include "app/TextUtil.h"
#include "tableChecks.h"
#include <charconv>

namespace tableChecks {

// A plain int becomes a list of one; text is split at semicolons. "4;x;6" adds one error for x and
// returns 4 and 6, with order and duplicates kept.
std::vector<int> idsOf(const std::variant<int, std::string>& ids, const std::string& table,
                       const std::string& row, TableErrors& errors) {
    if (const int* one = std::get_if<int>(&ids)) return {*one};
    std::vector<int> out;
    for (const std::string& field : split(std::get<std::string>(ids), ";")) {
        int id = 0;
        auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), id);
        // from_chars stops at the first character it cannot use without calling that an error, so
        // the end test is what rejects "12a". A field that starts with a letter or overflows int
        // fails through ec.
        if (ec != std::errc() || end != field.data() + field.size())
            errors.add(table, row, "id list holds \"" + field + "\", which is not a number");
        else
            out.push_back(id);
    }
    return out;
}

namespace {

bool isFlag(int v) {
    return v == 0 || v == 1;
}

} // namespace

void checkWeaponEntry(const std::string& table, int key, const WeaponEntry& e, bool playerRow,
                      TableErrors& errors) {
    const std::string row = std::to_string(key);
    auto fail = [&](const std::string& rule) { errors.add(table, row, rule); };
    if (e.id != key) fail("id equals its key");
    // The firing timer compares time with shootFrequence; a row starting elsewhere fires late or never.
    if (e.time != e.shootFrequence) fail("time equals shootFrequence");
    // shootResumeTime is optional and is read only when present; leaving it out breaks no rule
    // here.
    if (e.shootFrequence < 0 || e.shootFirstTime < 0 || e.disperseDelay < 0 || e.bulletType.delay < 0 ||
        (e.shootResumeTime && *e.shootResumeTime < 0))
        fail("frame counts are not negative");
    if (e.shootQuantity.has_value() != e.shootResumeTime.has_value())
        fail("shootQuantity and shootResumeTime come together");
    if (e.shootQuantity && *e.shootQuantity < 1) fail("a burst holds at least one volley");
    // A one-volley burst would raise the hold counter and never lower it: the enemy would freeze.
    if (e.shootWait == 1 && (!e.shootQuantity || *e.shootQuantity < 2))
        fail("an entry that holds its owner still fires bursts of at least two volleys");
    if (!isFlag(e.isLock) || !isFlag(e.shootWait) || !isFlag(e.isDisperse) || !isFlag(e.isEfficacy) ||
        !isFlag(e.bulletType.isSeek))
        fail("isLock, shootWait, isDisperse, isEfficacy and isSeek are 0 or 1");
    const BulletQueue& q = e.bulletQueue;
    if (q.shape < SHAPE_LINE || q.shape > SHAPE_DISC) fail("bulletQueue shape is 1..5");
    if (q.quantity < 1) fail("a volley holds at least one bullet");
    // Equality passes: interval 10 with radius 10 is accepted, radius 9 is not. Other shapes may
    // hold any interval and radius.
    if (q.shape == SHAPE_FAN && (q.interval <= 0 || q.radius < q.interval))
        fail("a fan's interval is above 0 and not above its radius");
    const BulletType& b = e.bulletType;
    if (b.texture.empty()) fail("bulletType names a texture");
    if (b.quantity && *b.quantity < 1) fail("an animated bullet has at least one frame");
    if (b.hp != -1 && b.hp != -2) fail("bullet hp is -1 or -2");
    if (b.scaleX <= 0 || b.scaleY <= 0) fail("bullet scale is above 0");
    // One positive value of the three is enough, so a bullet with initRate 0 and rate 0 passes if
    // acc is above 0.
    if (b.initRate <= 0 && b.rate <= 0 && b.acc <= 0) fail("a bullet moves");
    if (playerRow) {
        // getWeapon takes a level's bulletQuantity from the first row it finds, so a missing
        // figure here would carry through to the whole level.
        if (!e.bulletQuantity || *e.bulletQuantity <= 0) fail("bulletQuantity is above 0");
        if (e.isEfficacy != 0) fail("isEfficacy is 0");
    } else {
        // Presence alone is the fault for an enemy row: even a bulletQuantity of 0 is reported.
        if (e.bulletQuantity) fail("enemy rows carry no bulletQuantity");
        if (b.attack <= 0) fail("an enemy bullet deals damage");
    }
}

void checkLaserEntry(const std::string& table, int key, const LaserEntry& e, bool enemyBeam,
                     TableErrors& errors) {
    const std::string row = std::to_string(key);
    auto fail = [&](const std::string& rule) { errors.add(table, row, rule); };
    if (e.id != key) fail("id equals its key");
    if (e.texture.empty()) fail("names a texture");
    if (e.quantity < 1) fail("a beam has at least one animation frame");
    if (e.scaleX <= 0) fail("scaleX is above 0");
    if (e.attack <= 0) fail("attack is above 0");
    // Timing is checked for enemy beams only; checkPlayer passes false, so the timing fields of
    // player beams are not looked at.
    if (enemyBeam) {
        if (e.firstShootTime < 0 || e.shootFrequence < 0) fail("frame counts are not negative");
        if (e.delay < 1) fail("delay shows the beam for at least one frame");
    }
}

} // namespace tableChecks
