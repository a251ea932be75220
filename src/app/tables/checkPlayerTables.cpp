/*
 * Cross-checks the player's bullet, beam, weapon and skill tables and adds an error for each
 * broken rule, going on afterwards so that one run can report many. checkPlayer drives it: single
 * bullet and beam rows go to checkWeaponEntry and checkLaserEntry, weapon rows to checkWeaponRow,
 * which also looks up the ids they name. Skills are then checked on their own and, when the tables
 * offer an equipment lookup, against what their item fires.
 */
#include "tableChecks.h"

namespace tableChecks {

namespace {

// Which part of the game a skill acts in, by its family.
enum class SkillFamily { Beam, Bullet, Plane };

// The Beam test must come first because 13-15 also lie within 4..18; with the two lines swapped,
// skill 14 would come out as Bullet. Bullet is therefore 4-12 and 16-18, and every other number,
// unknown ids included, falls through to Plane.
SkillFamily familyOf(int skillId) {
    if ((skillId >= 1 && skillId <= 3) || (skillId >= 13 && skillId <= 15)) return SkillFamily::Beam;
    if (skillId >= 4 && skillId <= 18) return SkillFamily::Bullet;
    return SkillFamily::Plane;
}

constexpr int FIRST_ARMOR = 28;
constexpr int LAST_ARMOR = 36;
constexpr int LAST_EQUIPMENT = 39;
constexpr int FIRST_AVOID_SKILL = 19;
constexpr int LAST_COURAGE_SKILL = 27;

// True for 1-27 and 37-39; the armor ids 28-36 and numbers outside 1..39 give false.
bool firesSomething(int id) {
    return id >= 1 && id <= LAST_EQUIPMENT && (id < FIRST_ARMOR || id > LAST_ARMOR);
}

void checkWeaponRow(const BattleTables& t, int key, const EquipWeaponRow& w, TableErrors& errors) {
    const std::string table = "PEquipWeapon";
    const std::string row = std::to_string(key);
    if (w.id != key) errors.add(table, row, "id equals its key");
    if (!firesSomething(key)) errors.add(table, row, "only bodies, weapons and wingmen have weapon rows");
    // The two sides are equal when both lists are set or both are missing. The return matters: the
    // loop below dereferences bulletids whenever laserid is empty, so a row with neither must not
    // reach it.
    if (w.bulletids.has_value() == w.laserid.has_value()) {
        errors.add(table, row, "a row holds either bulletids or laserids");
        return;
    }
    for (int level = 1; level <= 5; ++level) {
        const std::string levelRow = row + "/" + std::to_string(level);
        if (w.laserid) {
            int id = (*w.laserid)[static_cast<size_t>(level - 1)];
            if (!t.pLasers->count(id))
                errors.add(table, levelRow, "laser " + std::to_string(id) + " names a PLasers row");
            continue;
        }
        // idsOf reports a malformed field itself and leaves it out, so a level whose fields are
        // all malformed gets those errors and the one for naming no row.
        auto ids = idsOf((*w.bulletids)[static_cast<size_t>(level - 1)], table, levelRow, errors);
        if (ids.empty()) errors.add(table, levelRow, "a level names at least one PBullets row");
        for (int id : ids)
            if (!t.pBullets->count(id))
                errors.add(table, levelRow, "bullet " + std::to_string(id) + " names a PBullets row");
    }
}

} // namespace

void checkPlayer(const BattleTables& t, TableErrors& errors) {
    for (const auto& [key, e] : *t.pBullets)
        checkWeaponEntry("PBullets", key, e, true, errors);
    for (const auto& [key, e] : *t.pLasers)
        checkLaserEntry("PLasers", key, e, false, errors);
    for (const auto& [key, w] : *t.pEquipWeapon)
        checkWeaponRow(t, key, w, errors);
    // The loop above sees only rows that exist; this one walks the ids to find the rows that are
    // absent.
    for (int id = 1; id <= LAST_EQUIPMENT; ++id)
        if (firesSomething(id) && !t.pEquipWeapon->count(id))
            errors.add("PEquipWeapon", std::to_string(id), "every body, weapon and wingman has a weapon row");

    for (const auto& [key, s] : *t.pSkills) {
        const std::string row = std::to_string(key);
        if (s.id != key) errors.add("PSkills", row, "id equals its key");
        if (s.skillLevel < 1 || s.skillLevel > 3) errors.add("PSkills", row, "skillLevel is 1..3");
        if (s.skillName.empty() || s.description.empty())
            errors.add("PSkills", row, "skillName and description are set");
        if (s.parameter1 <= 0 || s.parameter1 > 1)
            errors.add("PSkills", row, "parameter1 is a share above 0 and at most 1");
        // Skills 7-9 are bullet skills that may lack parameter2, so the rule covers ids 1-6 and
        // 10-18.
        bool bounce = key >= 7 && key <= 9;
        bool needsSecond = familyOf(key) != SkillFamily::Plane && !bounce;
        if (needsSecond && !s.parameter2)
            errors.add("PSkills", row, "sharp and Crit skills carry parameter2");
    }

    // Skills fit their items: beam skills act only in beams, bullet skills only in bullets, and armor,
    // which fires nothing, carries only skills that act in the plane.
    if (!t.equipment) return;
    for (int id = 1; id <= LAST_EQUIPMENT; ++id) {
        auto facts = t.equipment(id);
        if (!facts || facts->skillId == 0) continue;
        const std::string row = std::to_string(id);
        // The plane acts on two armor skills only; any other would leave its hits unpriced.
        const bool armorSkill = facts->skillId >= FIRST_AVOID_SKILL && facts->skillId <= LAST_COURAGE_SKILL;
        if (id >= FIRST_ARMOR && id <= LAST_ARMOR && !armorSkill)
            errors.add("PEquip", row, "an armor's skill is an avoid or Courage skill (19-27)");
        // An id without a row stops here, because familyOf judges by number alone and would still
        // give it a family.
        if (!t.pSkills->count(facts->skillId)) {
            errors.add("PEquip", row, "skillId " + std::to_string(facts->skillId) + " names a PSkills row");
            continue;
        }
        // An item without a weapon row leaves both flags false, so a beam or bullet skill on it is
        // reported, while a Plane skill passes the two tests below on any item.
        auto weapon = t.pEquipWeapon->find(id);
        bool beams = weapon != t.pEquipWeapon->end() && weapon->second.laserid.has_value();
        bool bullets = weapon != t.pEquipWeapon->end() && weapon->second.bulletids.has_value();
        SkillFamily family = familyOf(facts->skillId);
        if (family == SkillFamily::Beam && !beams)
            errors.add("PEquip", row, "a beam skill sits on an item that fires beams");
        if (family == SkillFamily::Bullet && !bullets)
            errors.add("PEquip", row, "a bullet skill sits on an item that fires bullets");
    }
}

} // namespace tableChecks
