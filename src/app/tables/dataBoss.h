// The bosses beside their enemy rows: the turret slots of each boss's two phases and the stars that a
// finally destroyed boss throws out.
#pragma once
#include "datas/TurretTable.h"
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// Phase 1 and phase 2 of one boss, each an ordered list of slots.
class BossTurrets {
  public:
    std::vector<TurretSlot>& phase(int p) { return phases_.at(static_cast<std::size_t>(p - 1)); }
    const std::vector<TurretSlot>& phase(int p) const { return phases_.at(static_cast<std::size_t>(p - 1)); }

  private:
    std::array<std::vector<TurretSlot>, 2> phases_;
};

namespace dataBoss {

// A copy of boss X's turret table; nothing outside bosses 1..5.
std::optional<BossTurrets> getWData(int bossNumber);

// Stars of kind k (1..3) for a boss id at its final destruction; 0 for an id or kind without an entry
// (a first form has none: its stars come with its second).
int dataRewardData(int bossId, int kind);

} // namespace dataBoss
