// The lottery screen: one piece of equipment per draw for 500 diamonds (the first draw free), rolled as a
// quality tier and then an item of that tier, shown through the doors and the wormhole.
#pragma once
#include "engine/Random.h"
#include "engine/Types.h"
#include "engine/Scene.h"

namespace LotteryLayer {

inline constexpr int PRICE = 500;
inline constexpr const char* NODE_NAME = "LotteryLayer";
inline constexpr const char* BACKGROUND = "res/bg/bgUI.jpg";
inline constexpr const char* ATLAS = "res/animation/lotteryUI.plist";
inline constexpr const char* ATLAS_IMAGE = "res/animation/lotteryUI.png";
inline constexpr const char* PRIZE_NAME = "lottery_prize";
inline constexpr const char* WORMHOLE_NAME = "lottery_wormhole";
inline constexpr const char* PRIZE_TEXT_NAME = "lottery_prize_name";
inline constexpr const char* TITLE_NAME = "lottery_title";
// The highlight of the tutorial's draw step on the running scene.
inline constexpr int TAG_GUIDE = 123456;
inline constexpr int GUIDE_STEP = 4;
// From the start of a draw to the fresh screen.
inline constexpr float RELOAD_SECONDS = 7.5f;
// The first draw always gives this quality-2 body.
inline constexpr int FIRST_PRIZE = 4;

struct Prize {
    int tier = 2;
    int equipmentId = 2;
};

// The tier for k of 1..10 (r = k / 10 against the running sum of the tier table), and the item of a tier's
// pool for k of 1..100 (r = k / 100); a roll that finds no row keeps tier 2 and item 2.
int tierFor(int k);
int itemFor(int tier, int k);
// Both rolls from `random`.
Prize roll(engine::Random& random);

enum class Draw {
    Drawn,          // the item is in the depot, the lottery task counted, the price (if any) paid
    TooFewDiamonds, // nothing changed
    NotSaved,       // the save failed (or the prize has no catalogue row); nothing changed
};
// One draw: free while the first-draw flag is set (the first prize, the flag cleared), else for PRICE
// diamonds with both rolls from the game's generator. Item, task counter, price and flag are one trade.
Draw draw(Prize& prize);

// The outline that keeps a text of this colour readable: near-black for light colours, white for dark.
engine::Color4B outlineFor(engine::Color3B text);

// The screen (the design's `new`); enterLotteryScene puts it in place of the home scene's content.
engine::LayerPtr create();

} // namespace LotteryLayer
