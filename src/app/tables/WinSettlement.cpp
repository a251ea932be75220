#include "WinSettlement.h"

#include "Saturating.h"
#include "Trade.h"
#include "dataProp.h"
#include "dataUser.h"
#include "engine/Log.h"

namespace {

void grant(int itemId) {
    switch (itemClassOf(itemId)) {
    case ItemClass::Material:
        dataUser::gift_addMaterial(itemId);
        break;
    case ItemClass::Resource:
        dataUser::gift_addResource(itemId);
        break;
    case ItemClass::Equipment:
        dataUser::gift_addEquipment(*equipmentIdOfItem(itemId));
        break;
    default:
        engine::logWarning("win: drop %d is no depot item; nothing granted", itemId);
        break;
    }
}

// A won level must have its entry to keep its stars, coins and wins; the level info opens it before a
// battle, so this only mends an edited or damaged record.
LevelProgress& entryOf(LevelList& levels, int levelId) {
    if (!levels.has(levelId)) {
        engine::logWarning("win: level %d had no entry; opened it", levelId);
        while (levels.count() < levelId)
            levels.append(LevelProgress{});
    }
    return *levels.find(levelId);
}

} // namespace

namespace dataUser {

bool settleWin(const WinSettlement& win) {
    if (win.levelId < 1) {
        engine::logWarning("win: level %d is no level; nothing settled", win.levelId);
        return false;
    }
    return trade(
        [&win](UserData& u) {
            for (int itemId : win.drops)
                grant(itemId);
            LevelProgress& e = entryOf(u.levels, win.levelId);
            // A three-star win pays once, and marks the level as cleared; fewer stars always pay.
            if (win.stars < 3) {
                saturating::raise(u.coins, win.starPoints);
            } else if (!e.state.value_or(false)) {
                e.state = true;
                saturating::raise(u.coins, win.starPoints);
            }
            u.coins = std::max(0, u.coins);
            saturating::raise(e.total, 1);
            if (win.stars >= e.star) {
                if (e.star == 0) u.isFirstPass = true;
                e.star = win.stars;
            }
            u.energy = energyPlus(u.energy, -win.energyCost);
            saturating::raise(e.time, 1);
            saturating::raise((u.task.*win.battleCounter).num, 1);
        },
        win.settings);
}

} // namespace dataUser
