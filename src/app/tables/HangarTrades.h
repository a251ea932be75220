// The hangar's changes to the player record: equipping, strengthening, advancing, selling, expanding the
// depot and buying a plane. Each one checks the balance at the moment it acts and grants and charges in
// one trade (Trade.h), so that an interruption leaves the old state or the new, never a charge alone.
#pragma once
#include "Strengthen.h"
#include "UserRecord.h"
#include <string>
#include <vector>

namespace hangar {

// Equipment slots as the hangar numbers them.
inline constexpr int SLOT_BODY = 1, SLOT_ARMOR = 2, SLOT_WINGMAN = 3, SLOT_WEAPON = 4;
inline constexpr int DEPOT_EXPANSION_PRICE = 20000;

enum class Outcome {
    Done,
    TooFewCoins,
    TooFewDiamonds,
    NothingToDo, // nothing ticked, a full item, an item that cannot advance
    NotSaved,    // the save file could not be written; nothing changed
};

// The slot's items: the equipped record first (when includeEquipped), then its kind's depot records.
std::vector<EquipmentItem*> slotItems(int slot, bool includeEquipped = true);
// The equipped record of a slot.
EquipmentItem& equipped(int slot);
// The kind texts and icon of a slot.
const char* slotKindText(int slot);

// Exchanges the contents of the equipped record and a depot record of its kind (each keeps its uuid and
// tag) and saves.
Outcome equip(EquipmentItem& equippedItem, EquipmentItem& chosen);

// One fed depot item.
struct FeedCell {
    bool resource = false; // a strengthen resource, else a depot equipment item
    std::string uuid;
    int experience = 0;
};
// The experience a depot item gives when fed; 0 for an id without a row.
int resourceExperience(int itemId);
int equipmentExperience(int equipmentId);

// Feeds the cells to the target for the preview's coins (the price rounded up); the cells leave the depot.
Outcome strengthenPlain(EquipmentItem& target, const std::vector<FeedCell>& cells);
// Raises the target to its maximum for its row's one-key diamonds; nothing is used up.
Outcome strengthenOneKey(EquipmentItem& target);

// Advance check codes.
enum class AdvanceCode {
    Ready = 0,
    Missing = 1,   // no duplicate or a material missing (plain only)
    EndOfLine = 2, // no advance row, or the last step of a line
    TooLow = 3,    // below the row's level
    TooFewDiamonds = 4,
    TooFewCoins = 5,
};
AdvanceCode advanceCheck(int slot, const EquipmentItem& target, bool oneKey);
// The duplicate a plain advance would use, or null.
EquipmentItem* advanceDuplicate(int slot, const EquipmentItem& target);
// Advances after a Ready check; any other code changes nothing and is returned.
AdvanceCode advance(int slot, EquipmentItem& target, bool oneKey, bool* saved = nullptr);

// Sells depot equipment and resources by uuid for their catalogue sell prices; the diamonds gained.
int sellPrice(const std::vector<std::string>& equipment, const std::vector<std::string>& resources);
Outcome sell(const std::vector<std::string>& equipment, const std::vector<std::string>& resources);
// Ten more depot places for DEPOT_EXPANSION_PRICE diamonds.
Outcome expandDepot();
// One item of the catalogue row for its price in diamonds, into the depot.
Outcome buyEquipment(int equipmentId);

} // namespace hangar
