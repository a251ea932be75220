/*
 * Copies a boss's turret slots for both phases and looks up its star counts, giving nothing or 0
 * for numbers without an entry.
 */
#include "dataBoss.h"
#include "datas/RewardData.h"

namespace dataBoss {

std::optional<BossTurrets> getWData(int bossNumber) {
    if (bossNumber < 1 || bossNumber > BOSS_COUNT) return std::nullopt;
    BossTurrets out;
    out.phase(1) = turretSlotsOf(bossNumber, 1);
    out.phase(2) = turretSlotsOf(bossNumber, 2);
    return out;
}

int dataRewardData(int bossId, int kind) {
    auto it = RewardData.find(bossId);
    if (it == RewardData.end() || kind < 1 || kind > 3) return 0;
    // Kinds count from 1 and the row from 0: kind 3 reads index 2.
    return it->second[static_cast<size_t>(kind - 1)];
}

} // namespace dataBoss
