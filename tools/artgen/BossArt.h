// The five bosses' parts (hulls, wings, reactor cores, engines, turrets, armour plates) and the loading
// animation's pieces, drawn for their skeletal armatures.
#pragma once

#include <cairo.h>

namespace artgen {

// variant: boss 1..5. The hull points its nose down, as every enemy does.
void paintBossHull(cairo_t* cr, double w, double h, int boss);
// variant: boss 1..5; the left wing, its root at the right edge (the right wing is this one mirrored).
void paintBossWing(cairo_t* cr, double w, double h, int boss);
// variant: boss × 10 + 0 calm, 1 enraged (the second phase).
void paintBossCore(cairo_t* cr, double w, double h, int variant);
// variant: boss 1..5; the engine flame at the stern (top).
void paintBossEngine(cairo_t* cr, double w, double h, int boss);

enum TurretKind {
    TURRET_CANNON = 1,
    TURRET_TWIN,
    TURRET_GATLING,
    TURRET_MISSILES,
    TURRET_LASER,
    TURRET_WRECK = 9
};
// variant: boss × 10 + kind; barrels point straight down.
void paintBossTurret(cairo_t* cr, double w, double h, int variant);
// variant: boss × 10 + 0 intact, 1 broken.
void paintBossPlate(cairo_t* cr, double w, double h, int variant);

enum LoadingPart { LOAD_RING = 1, LOAD_PLANE, LOAD_GLOW, LOAD_TEXT, LOAD_DOT };
void paintLoadingPart(cairo_t* cr, double w, double h, int part);

} // namespace artgen
