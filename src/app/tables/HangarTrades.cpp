// Why one trade is enough: the currencies live in the user settings and the items in the save file;
// dataUser::trade writes the save file first, carrying the trade's currencies, and the settings second,
// and the next load completes a trade whose settings write was lost. When the save fails the trade puts
// the whole record back, the items changed or removed included.
#include "HangarTrades.h"

#include "Saturating.h"
#include "Trade.h"
#include "configofgame.h"
#include "dataProp.h"
#include "dataUser.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace hangar {

namespace {

// Callers do their checks and work out prices before this, so the change itself only writes to the
// record and has no way to refuse halfway.
Outcome commit(const std::function<void(UserData&)>& change) {
    return dataUser::trade(change) ? Outcome::Done : Outcome::NotSaved;
}

// For ids taken from the record only. With asserts compiled out a missing row becomes a default
// one, so ids that may be unknown go to dataProp::getPlayerEquip and are tested instead.
EquipmentRow rowOf(int equipmentId) {
    auto row = dataProp::getPlayerEquip(equipmentId);
    assert(row && "a record's id always has a catalogue row");
    return row.value_or(EquipmentRow{});
}

} // namespace

// A slot that is not armor, wingman or weapon counts as the body, here as in equipped() and
// slotKindText().
std::vector<EquipmentItem*> slotItems(int slot, bool includeEquipped) {
    switch (slot) {
    case SLOT_ARMOR:
        return dataUser::getAllArmor(includeEquipped);
    case SLOT_WINGMAN:
        return dataUser::getAllWingman(includeEquipped);
    case SLOT_WEAPON:
        return dataUser::getAllWeapon(includeEquipped);
    default:
        return dataUser::getAllBody(includeEquipped);
    }
}

// A reference into the live user record, not a copy: writing through it changes the record at
// once, before anything is saved.
EquipmentItem& equipped(int slot) {
    UserData& u = dataUser::user_data();
    switch (slot) {
    case SLOT_ARMOR:
        return u.prop.armor;
    case SLOT_WINGMAN:
        return u.prop.wingman;
    case SLOT_WEAPON:
        return u.prop.weapon;
    default:
        return u.prop.body;
    }
}

const char* slotKindText(int slot) {
    switch (slot) {
    case SLOT_ARMOR:
        return GAME_TEXT.HUJIA;
    case SLOT_WINGMAN:
        return GAME_TEXT.FUJI;
    case SLOT_WEAPON:
        return GAME_TEXT.FASHEQI;
    default:
        return GAME_TEXT.JITI;
    }
}

// Exchanges the contents of the two items and leaves their uuids where they are, so a uuid noted
// before the call names the other item's contents afterwards. No currency changes, so a single
// write of the player data is enough and no trade is needed.
Outcome equip(EquipmentItem& equippedItem, EquipmentItem& chosen) {
    if (&equippedItem == &chosen) return Outcome::NothingToDo;
    std::swap(equippedItem.id, chosen.id);
    std::swap(equippedItem.level, chosen.level);
    std::swap(equippedItem.attack, chosen.attack);
    std::swap(equippedItem.experience, chosen.experience);
    if (writePlayerData2File()) return Outcome::Done;
    // The write failed: the same four swaps again restore both items. A field added to the first
    // group must be added here too.
    std::swap(equippedItem.id, chosen.id);
    std::swap(equippedItem.level, chosen.level);
    std::swap(equippedItem.attack, chosen.attack);
    std::swap(equippedItem.experience, chosen.experience);
    return Outcome::NotSaved;
}

// 0 both for an unknown id and for a prop whose row gives no experience.
int resourceExperience(int itemId) {
    auto row = dataProp::getProp(itemId);
    return row ? row->experience.value_or(0) : 0;
}

int equipmentExperience(int equipmentId) {
    auto row = dataProp::getPlayerEquip(equipmentId);
    return row ? row->experience : 0;
}

// Feeds the chosen cells to the target. One preview supplies the coins, the new level and the
// remaining experience, so the price that is checked is the price that is charged. The target must
// not be among the cells, because every cell is used up.
Outcome strengthenPlain(EquipmentItem& target, const std::vector<FeedCell>& cells) {
    if (cells.empty()) return Outcome::NothingToDo;
    const EquipmentRow row = rowOf(target.id);
    if (strengthen::isFull(row, target)) return Outcome::NothingToDo;
    // Summed in a wide integer, so that many cells cannot overflow the total.
    long long fed = 0;
    for (const FeedCell& c : cells)
        fed += c.experience;
    const strengthen::Preview p = strengthen::preview(row, target, fed);
    if (p.coins.exceeds(dataUser::getCoins())) return Outcome::TooFewCoins;
    return commit([&](UserData& u) {
        saturating::raise(u.coins, -static_cast<long long>(p.coins.charge()));
        target.level = p.level;
        target.experience = p.experience;
        for (const FeedCell& c : cells)
            c.resource ? dataUser::sellResource(c.uuid) : dataUser::sellEquipment(c.uuid);
        // Both task counters are raised inside the trade, so a failed save takes them back with
        // the rest.
        saturating::raise(u.task.task41, 1);
        saturating::raise(u.task.task42, 1);
    });
}

// Goes straight to the full state for diamonds, with no cells used. Price and result come from the
// catalogue row alone, so an item that is nearly full costs as much as a fresh one.
Outcome strengthenOneKey(EquipmentItem& target) {
    const EquipmentRow row = rowOf(target.id);
    if (strengthen::isFull(row, target)) return Outcome::NothingToDo;
    if (dataUser::getDiamond() < row.onekeyConsolidateDiamond) return Outcome::TooFewDiamonds;
    const strengthen::Preview p = strengthen::full(row);
    return commit([&](UserData& u) {
        saturating::raise(u.diamond, -static_cast<long long>(row.onekeyConsolidateDiamond));
        target.level = p.level;
        target.experience = p.experience;
        saturating::raise(u.task.task41, 1);
        saturating::raise(u.task.task42, 1);
    });
}

// Finds the second piece of equipment an advance uses up. Equipped items are not offered, and the
// uuid test keeps a target that lies in the depot from serving as its own duplicate. Null when
// there is no such item or no upgrade row.
EquipmentItem* advanceDuplicate(int slot, const EquipmentItem& target) {
    auto up = dataProp::getEquimentUp(target.id);
    if (!up) return nullptr;
    for (EquipmentItem* item : slotItems(slot, false))
        if (item->id == up->material1 && item->uuid != target.uuid) return item;
    return nullptr;
}

namespace {
DepotItem* firstMaterial(int itemId) {
    for (DepotItem* m : dataUser::getDepotMaterial())
        if (m->id == itemId) return m;
    return nullptr;
}
} // namespace

// Changes nothing. The tests run in a fixed order and the first failure is the answer, so a player
// short of both a material and coins is told about the material.
AdvanceCode advanceCheck(int slot, const EquipmentItem& target, bool oneKey) {
    // A line ends where there is no upgrade row, where the next id is not higher than the present
    // one (id 9 leading to 9, say), or where the next id has no catalogue row.
    auto up = dataProp::getEquimentUp(target.id);
    if (!up || target.id >= up->afterID || !dataProp::getPlayerEquip(up->afterID))
        return AdvanceCode::EndOfLine;
    if (target.level < up->level) return AdvanceCode::TooLow;
    // The one-key way needs neither the duplicate nor the materials, but the level requirement
    // above still holds.
    if (oneKey) {
        if (dataUser::getDiamond() < rowOf(target.id).onekeyUpdradeDiamond)
            return AdvanceCode::TooFewDiamonds;
        // The one-key advance charges the row's coins too, so it checks them before charging.
        if (dataUser::getCoins() < up->coins) return AdvanceCode::TooFewCoins;
        return AdvanceCode::Ready;
    }
    if (!advanceDuplicate(slot, target)) return AdvanceCode::Missing;
    for (int m : {up->material2, up->material3, up->material4})
        if (!firstMaterial(m)) return AdvanceCode::Missing;
    if (dataUser::getDiamond() < up->diamond) return AdvanceCode::TooFewDiamonds;
    if (dataUser::getCoins() < up->coins) return AdvanceCode::TooFewCoins;
    return AdvanceCode::Ready;
}

// Ready means only that the checks passed; it is returned even when the save failed. Whether the
// advance took place is told by `saved`, which stays false on every early return.
AdvanceCode advance(int slot, EquipmentItem& target, bool oneKey, bool* saved) {
    if (saved) *saved = false;
    const AdvanceCode code = advanceCheck(slot, target, oneKey);
    if (code != AdvanceCode::Ready) return code;
    // Both rows and the diamond price are fetched before the trade, because the change overwrites
    // target.id, by which they are looked up.
    const EquipmentUpRow up = *dataProp::getEquimentUp(target.id);
    const EquipmentRow next = rowOf(up.afterID);
    const int diamonds = oneKey ? rowOf(target.id).onekeyUpdradeDiamond : up.diamond;
    std::string duplicate;
    std::vector<std::string> materials;
    if (!oneKey) {
        // advanceCheck has just found this duplicate and nothing has changed since, so the pointer
        // is not null. Uuids are kept instead of pointers, since the trade removes the items.
        duplicate = advanceDuplicate(slot, target)->uuid;
        // Two of one id are two different items: take the first one not taken yet.
        for (int id : {up.material2, up.material3, up.material4}) {
            for (DepotItem* m : dataUser::getDepotMaterial()) {
                // If material2 and material3 are the same id and the depot holds items a and b of
                // it, the first pass takes a and the second skips a and takes b.
                if (m->id == id &&
                    std::find(materials.begin(), materials.end(), m->uuid) == materials.end()) {
                    materials.push_back(m->uuid);
                    break;
                }
            }
        }
    }
    const Outcome done = commit([&](UserData& u) {
        saturating::raise(u.diamond, -static_cast<long long>(diamonds));
        saturating::raise(u.coins, -static_cast<long long>(up.coins));
        if (!duplicate.empty()) dataUser::sellEquipment(duplicate);
        for (const std::string& m : materials)
            dataUser::sellMaterial(m);
        // The target is rewritten in place and keeps its uuid, so an equipped item stays equipped.
        // It starts at the next row's lowest level and first attack; its old level and experience
        // are not carried over.
        target.id = next.id;
        target.level = next.minLevel;
        target.experience = 0;
        target.attack = next.initAttack;
        saturating::raise(u.task.task43, 1);
        saturating::raise(u.task.task44, 1);
    });
    if (saved) *saved = done == Outcome::Done;
    return AdvanceCode::Ready;
}

// Uuids that are not in the depot, and items without a row or a price, add nothing. Equipment
// selling for 10 and 5 plus a resource with no price gives 15.
int sellPrice(const std::vector<std::string>& equipment, const std::vector<std::string>& resources) {
    const UserData& u = dataUser::user_data();
    int total = 0;
    for (const std::string& uuid : equipment) {
        auto it = u.depot.equipment.find(uuid);
        if (it == u.depot.equipment.end()) continue;
        if (auto row = dataProp::getPlayerEquip(it->second.id)) total += row->sell;
    }
    for (const std::string& uuid : resources) {
        auto it = u.depot.resource.find(uuid);
        if (it == u.depot.resource.end()) continue;
        if (auto row = dataProp::getProp(it->second.id)) total += row->sell.value_or(0);
    }
    return total;
}

Outcome sell(const std::vector<std::string>& equipment, const std::vector<std::string>& resources) {
    const int total = sellPrice(equipment, resources);
    // A selection worth nothing is refused as a whole, so its items stay in the depot.
    if (total <= 0) return Outcome::NothingToDo;
    return commit([&](UserData& u) {
        // The whole price is credited here in diamonds, worked out before the items leave the
        // depot, where sellPrice looks them up.
        saturating::raise(u.diamond, total);
        for (const std::string& uuid : equipment)
            dataUser::sellEquipment(uuid);
        for (const std::string& uuid : resources)
            dataUser::sellResource(uuid);
    });
}

// The larger capacity and its price go into the same trade, so neither is kept without the other.
Outcome expandDepot() {
    if (dataUser::getDiamond() < DEPOT_EXPANSION_PRICE) return Outcome::TooFewDiamonds;
    return commit([](UserData& u) {
        dataUser::increaseDepotMaxCapacity();
        saturating::raise(u.diamond, -static_cast<long long>(DEPOT_EXPANSION_PRICE));
    });
}

// An id without a catalogue row buys nothing. The price is the row's `pay`, in diamonds.
Outcome buyEquipment(int equipmentId) {
    auto row = dataProp::getPlayerEquip(equipmentId);
    if (!row) return Outcome::NothingToDo;
    if (dataUser::getDiamond() < row->pay) return Outcome::TooFewDiamonds;
    return commit([&](UserData& u) {
        dataUser::gift_addEquipment(equipmentId);
        saturating::raise(u.diamond, -static_cast<long long>(row->pay));
    });
}

} // namespace hangar
