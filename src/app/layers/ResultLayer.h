// The screens after a battle: the win screen settles the won level (drops, stars, coins, energy, the day's
// wins and task counters) while it is built; the lose screen settles nothing. Both lead on to the map or
// the plane screen.
#pragma once
#include "app/BattleResult.h"
#include "app/ScreenRegistry.h"
#include "engine/Scene.h"
#include <vector>

namespace ResultLayer {

inline constexpr const char* WIN_UI = "res/cui/newui/chenggo";
inline constexpr const char* LOSE_UI = "res/cui/newui/shibai";
inline constexpr int WIN_GUIDE_TAG = 321654;
inline constexpr int LOSE_GUIDE_TAG = 123654;
inline constexpr int MAX_DROPS = 4; // drop slots on the win screen
inline constexpr int ITEM_CARD_Z = 1000;

// Stars for the percent of hit points left: 80..100 three, above 30 two, otherwise one.
int starsForHp(double hp);

// Which daily battle counter a won level raises.
enum class LevelClass { Normal, Elite, Boss };
LevelClass levelClass(int levelId);

// The drops of one win, from the level's drop list and random draws: equipment first, cut to the level's
// limit (and to the slots the screen has), then ordered from the highest quality down.
std::vector<int> rollDrops(int levelId);

// Settles a won level into the player record; returns the items granted, in slot order.
std::vector<int> settleWin(const BattleResult& result);

// The win screen; it settles the win while it is built.
engine::LayerPtr newWinLayer(const BattleResult& result);
// The win screen of a win settled before (settleWin), showing the items it granted.
engine::LayerPtr newWinLayer(const BattleResult& result, const std::vector<int>& drops);
// Either of the above, by the arguments' kind; a win screen built ahead (buildWinLayer) is shown as it is.
engine::LayerPtr newWinLayer(const ScreenArgs& args);
// The win screen of a settled win with nothing played or asked of the host yet, so that it can be built in
// a frame before the one that shows it: newWinLayer with SettledWin::built then shows it.
engine::LayerPtr buildWinLayer(const BattleResult& result, const std::vector<int>& drops);
engine::LayerPtr newLoseLayer(const BattleResult& result);

} // namespace ResultLayer
