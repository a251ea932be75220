/*
 * Turns a wanted power, or a given list of ids and levels, into equipment written to the player
 * record. For a wanted power it picks the quality whose level band reaches it, then one fraction t
 * of the band that all four slots share. Both functions return what the game's own formula gives
 * for the result, so a caller sees the power really reached.
 */
#include "support/PowerLoadout.h"

#include "app/sprites/Player.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "app/tables/datas/PEquip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The first row of a kind and quality among the lines that advance (ids 1-36).
const EquipmentRow* rowOf(int kind, int quality) {
    for (const auto& [id, row] : PEquip)
        if (id <= 36 && row.kind == kind && row.quality == quality) return &row;
    // Callers read through the result unchecked, so each kind needs a row in qualities 1 to 5.
    return nullptr;
}

// Kinds in slot order: body, armor, wingman, weapon.
constexpr std::array<int, 4> KINDS = {KIND_BODY, KIND_ARMOR, KIND_WINGMAN, KIND_WEAPON};

double powerAt(const std::array<const EquipmentRow*, 4>& rows, double t) {
    // t runs from 0 (lowest level) to 1 (highest); in a band of levels 1 to 10, t = 0.5 gives 5.5,
    // rounded to level 6.
    auto attack = [t](const EquipmentRow* r) {
        return r->attackAt(int(std::lround(r->minLevel + t * (r->maxLevel - r->minLevel))));
    };
    return (attack(rows[0]) + attack(rows[2]) + attack(rows[3])) * 5 + attack(rows[1]) * 0.25;
}

} // namespace

double equipPlaneOfPower(double power) {
    std::array<const EquipmentRow*, 4> rows{};
    double t = 1;
    for (int quality = 1; quality <= 5; ++quality) {
        for (std::size_t k = 0; k < KINDS.size(); ++k)
            rows[k] = rowOf(KINDS[k], quality);
        const double lo = powerAt(rows, 0), hi = powerAt(rows, 1);
        // The lowest quality whose top reaches the power wins. With lo 100 and hi 300, a power of
        // 150 gives t = 0.25. A power in the gap below lo clamps to 0, and one above the top of
        // quality 5 clamps to 1.
        if (power <= hi || quality == 5) {
            t = std::clamp((power - lo) / (hi - lo), 0.0, 1.0);
            break;
        }
    }
    auto item = [&](std::size_t k, const EquipmentItem& current) {
        // Starting from the equipped item keeps the fields not set here.
        EquipmentItem e = current;
        const EquipmentRow* r = rows[k];
        e.id = r->id;
        e.level = int(std::lround(r->minLevel + t * (r->maxLevel - r->minLevel)));
        e.experience = 0;
        e.attack = r->attackAt(e.level);
        return e;
    };
    const EquippedItems& prop = dataUser::user_data().prop;
    dataUser::setBodyData(item(0, prop.body));
    dataUser::setArmorData(item(1, prop.armor));
    dataUser::setWingmanData(item(2, prop.wingman));
    dataUser::setWeaponsData(item(3, prop.weapon));
    return getPlayerPower(equippedLoadout());
}

double equipPlane(const std::array<EconomyItem, 4>& plane) {
    auto item = [](const EconomyItem& slot, const EquipmentItem& current) {
        EquipmentItem e = current;
        const EquipmentRow& r = PEquip.at(slot.id);
        e.id = slot.id;
        // The level is taken as given, not fitted to the row's band.
        e.level = slot.level;
        e.experience = 0;
        e.attack = r.attackAt(slot.level);
        return e;
    };
    const EquippedItems& prop = dataUser::user_data().prop;
    dataUser::setBodyData(item(plane[0], prop.body));
    dataUser::setArmorData(item(plane[1], prop.armor));
    dataUser::setWingmanData(item(plane[2], prop.wingman));
    dataUser::setWeaponsData(item(plane[3], prop.weapon));
    return getPlayerPower(equippedLoadout());
}
