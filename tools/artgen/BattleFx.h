// Battle effects and pickups: explosions, hit sparks, the bomb flash, the win and lose banners, the
// countdown numbers, the boss warning, stars and items to collect, and the floating word labels.
#pragma once

#include <cairo.h>

namespace artgen {

// variant: frame 1..6.
void paintExplosion(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..5.
void paintHitSpark(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..21.
void paintBombFlash(cairo_t* cr, double w, double h, int frame);

enum GameOverPart {
    GO_WIN_TEXT1 = 1,
    GO_WIN_TEXT2,
    GO_WIN_BG,
    GO_WIN_LIGHT,
    GO_WIN_WING,
    GO_LOSE_TEXT,
    GO_LOSE_BG,
    GO_LOSE_WING
};
void paintGameOver(cairo_t* cr, double w, double h, int part);
// variant: the digit 1..3.
void paintCountdown(cairo_t* cr, double w, double h, int digit);

enum WarningPart { WARN_ARROW = 1, WARN_E, WARN_C, WARN_IMG, WARN_WHITE, WARN_BLACK };
void paintWarning(cairo_t* cr, double w, double h, int part);

// variant: kind × 10 + frame; kinds 1..3 stars (green, blue, purple), 4 weapon +1, 5 weapon +2,
// 6 shield, 7 hit points; 80: the ring around items.
void paintPickup(cairo_t* cr, double w, double h, int variant);

enum WordLabel { WORD_POWERFUL = 1, WORD_LEVEL_UP, WORD_HP, WORD_SHIELD, WORD_BOMB, WORD_SUPER_SHIELD };
void paintWordLabel(cairo_t* cr, double w, double h, int word);

} // namespace artgen
