// The world map's space decor and backdrop, and the effects of the lottery, strengthen and advance
// screens, the plane showcase and the maker logo.
#pragma once

#include <cairo.h>

namespace artgen {

enum WorldDecor {
    DECOR_EARTH = 1,
    DECOR_PRO_STAR,
    DECOR_GALAXY,
    DECOR_BIG_STONE,
    DECOR_SMALL_STAR,
    DECOR_CLUSTER,
    DECOR_NEBULA
};
void paintWorldDecor(cairo_t* cr, double w, double h, int decor);
// The map's backdrop tile; it repeats upward without a seam.
void paintWorldMap(cairo_t* cr, double w, double h, int variant);
// variant: frame 1..10 of the twinkle (frames "star3".."star39").
void paintWorldTwinkle(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..10 of the comet.
void paintFireBall(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..15 of the current level's glow; near-white so that the map tints it.
void paintNodeGlow(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..6 of the burst over a level as it unlocks; near-white so that the map tints it.
void paintUnlockBurst(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..9 of the strengthen burst.
void paintConsolidateBurst(cairo_t* cr, double w, double h, int frame);
// variant 1 left, 2 right scanner panel of the lottery's doors; 3 its light.
void paintLotteryDoorLight(cairo_t* cr, double w, double h, int variant);
// variant 1 a door half of the lottery's vault (its seam on the left), 2 the vault behind the doors.
void paintLotteryVault(cairo_t* cr, double w, double h, int variant);
// variant: frame 1..10 of the wormhole.
void paintWormhole(cairo_t* cr, double w, double h, int frame);
// variant 1 hangar backdrop, 2 pedestal, 3 spotlight.
void paintShowcase(cairo_t* cr, double w, double h, int variant);
void paintMakerLogo(cairo_t* cr, double w, double h, int variant);
// The particle of the task button's sparkle.
void paintTipSpark(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
