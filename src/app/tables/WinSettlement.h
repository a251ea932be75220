// A won level settled into the player record as one trade: the drops, the stars and the cleared flag,
// the coins, the day's wins, the energy the level costs, the day's battle counter and the tutorial's
// step. A crash or a full disk at any moment leaves the win either wholly settled or not at all, so a
// replay can never pay twice and a paid win can never lose its stars.
#pragma once
#include "Trade.h"
#include "UserRecord.h"

#include <vector>

struct WinSettlement {
    int levelId = 0;
    int stars = 1;          // 1..3
    int starPoints = 0;     // the coins a win pays (a three-star win only until the level is cleared)
    int energyCost = 0;     // the level's energy
    std::vector<int> drops; // ItemIds granted into the depot
    ChallengeCounter TaskState::*battleCounter = &TaskState::task51; // the day's counter this win raises
    std::vector<TradeSetting> settings; // settings values kept with the win (the tutorial's step)
};

namespace dataUser {

// Settles the win; false (after a console line) when the save file could not be written, in which case
// the record and the settings are as they were.
bool settleWin(const WinSettlement& win);

} // namespace dataUser
