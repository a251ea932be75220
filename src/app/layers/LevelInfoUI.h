// The level info dialog before a battle: the level's record, plays left today, its drops, the power
// comparison, and the start with its energy, daily-limit, power and depot checks; a boss level's twin
// shows the boss.
#pragma once
#include "engine/Scene.h"
#include <string>
#include <vector>

namespace LevelInfoUI {

inline constexpr const char* LAYOUT = "res/cui/newui/guanqiaxinxi";
inline constexpr const char* BOSS_LAYOUT = "res/cui/newui/bossguanqiaxinxi";
inline constexpr int MAX_DROPS = 4;
inline constexpr int ITEM_CARD_Z = 1000, DEPOT_DIALOG_Z = 11;
inline constexpr int BRIEFING_WRAP_BYTES = 40;

engine::LayerPtr newLevelInfoLayer(int levelId, int totalStars);
engine::LayerPtr newBossLevelInfoLayer(int levelId, int totalStars);

// The plays left today as shown: "left/limit", never below 0.
std::string playsLeftText(int levelId);
// The first entry of each ItemId in the level's drop list, at most four, highest quality first.
std::vector<int> shownDrops(int levelId);
// The boss preview's scale by boss number (the enemy id / 100000).
float bossPreviewScale(int enemyId);
// What the dialog of the level decodes when it is built, beyond the menus' atlases: a boss level's boss
// atlas, and the beam atlas when that boss fires beams; nothing for other levels. The map decodes these
// ahead for the level it offers next.
std::vector<std::string> previewPictures(int levelId);

} // namespace LevelInfoUI
