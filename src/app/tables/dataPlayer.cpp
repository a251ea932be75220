/*
 * Assembles an item's five fire-power levels by following its weapon row to the bullet or beam
 * rows it names, and copies skill rows. getWeapon does the work and the three slot accessors
 * forward to it. An item without a weapon row gives nothing, but a bullet or beam id without a row
 * is only left out, so a returned level can be empty.
 */
#include "dataPlayer.h"
#include "app/TextUtil.h"
#include "datas/PBullets.h"
#include "datas/PEquipWeapon.h"
#include "datas/PLasers.h"
#include "datas/PSkills.h"
#include <charconv>
#include <string>

namespace dataPlayer {

namespace {

constexpr double BEAM_BULLET_QUANTITY = 60;

// The bullet row ids of one level, in the order written.
std::vector<int> idsOf(const BulletIds& ids) {
    if (const int* one = std::get_if<int>(&ids)) return {*one};
    std::vector<int> out;
    // The fields must be numbers by the time they get here, since std::stoi throws on one that
    // does not begin with a number.
    for (const std::string& field : split(std::get<std::string>(ids), ";"))
        out.push_back(std::stoi(field));
    return out;
}

} // namespace

std::optional<WeaponLevels> getWeapon(int equipmentId) {
    auto rowIt = PEquipWeapon.find(equipmentId);
    if (rowIt == PEquipWeapon.end()) return std::nullopt;
    const EquipWeaponRow& row = rowIt->second;
    // Every set is built from copies of the table rows, so callers own their timers and attacks.
    WeaponLevels levels;
    for (int i = 1; i <= WeaponLevels::LEVEL_COUNT; ++i) {
        WeaponSet& set = levels.level(i);
        // laserid takes precedence: the continue keeps a beam level free of bullet entries, even
        // if its row also held bulletids.
        if (row.laserid) {
            set.bulletQuantity = BEAM_BULLET_QUANTITY;
            auto laser = PLasers.find((*row.laserid)[i - 1]);
            if (laser != PLasers.end()) set.laser = laser->second;
            continue;
        }
        if (!row.bulletids) continue;
        for (int id : idsOf((*row.bulletids)[i - 1])) {
            auto bullet = PBullets.find(id);
            if (bullet != PBullets.end()) set.entries.push_back(bullet->second);
        }
        // The first row found speaks for the whole level, so the order of the ids matters: "4;5"
        // takes the figure from row 4 if that row exists, otherwise from row 5.
        if (!set.entries.empty()) set.bulletQuantity = set.entries.front().bulletQuantity;
    }
    return levels;
}

std::optional<WeaponLevels> getBody(int equipmentId) {
    return getWeapon(equipmentId);
}
std::optional<WeaponLevels> getWingman(int equipmentId) {
    return getWeapon(equipmentId);
}
std::optional<WeaponLevels> getWeapons(int equipmentId) {
    return getWeapon(equipmentId);
}

std::optional<SkillInfo> getSkill(int skillId) {
    auto it = PSkills.find(skillId);
    if (it == PSkills.end()) return std::nullopt;
    return it->second;
}

} // namespace dataPlayer
