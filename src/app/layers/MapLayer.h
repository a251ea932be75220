// The world map: a tall scrolling picture with every level as a node joined to the next by a dotted
// path; cleared levels, the current one (locked until the stars suffice) and the unlock animation after
// a first pass. Tapping a level opens its level info over the home scene.
#pragma once
#include <string>
#include <vector>
#include "app/tables/UserRecord.h"
#include "engine/Scene.h"
#include "engine/Types.h"

namespace MapLayer {

inline constexpr const char* LAYOUT = "res/cui/newui/guanqia";
inline constexpr const char* BACKGROUND = "res/bg/worldMap.jpg";
inline constexpr int TAG_BACKGROUND = 10, TAG_DECOR = 11, TAG_LEVELS = 12, TAG_INTERFACE = 13;
// The level info and notices the map opens, as children of the home scene.
inline constexpr int TAG_LEVEL_DIALOG = 4321;
inline constexpr float TAP_SLOP = 10;
inline constexpr int FLING_FRAMES = 40;
inline constexpr float FLING_CAP = 60, FLING_DRAG = 0.2f;
inline constexpr int DOT_FRAMES = 4;

// Where level i (from 1) stands in the levels layer; beyond 51 the layout of 11..51 repeats higher up.
engine::Vec2 levelPosition(int levelId);

// Cleared count and star total from the progress list.
struct MapProgress {
    int cleared = 0;
    int stars = 0;
};
MapProgress countProgress(const LevelList& levels);

// The lowest y a layer scrolling at 1/divisor of the levels may take (its highest is 0); never above 0.
float lowerBound(float top, float visibleHeight, int divisor);

// The pictures the map reads when it is built.
std::vector<std::string> pictures();

// Loads what the map reads when it is built (its atlases, background and number font) on `owner`'s
// frames once the owner's scene has settled on screen, one picture a frame and each only once its decode
// ahead has finished, so that the frame that builds the map uploads none of them and no frame waits for a
// worker. A picture that is not being
// decoded ahead is left to the map. Scheduled under LOAD_AHEAD_KEY.
inline constexpr const char* LOAD_AHEAD_KEY = "mapAhead";
void loadAhead(engine::Node& owner);

// The world map layer; the caller makes it the home scene's content.
engine::LayerPtr newMapLayer();

} // namespace MapLayer
