/*
 * Builds the beam table once at start-up, passing each row through one helper that supplies the
 * columns all the beams share.
 */
#include "ELasers.h"

namespace {

// A row states just its id, scaleX, offset and timing; changing a constant in here changes all 16
// beams.
LaserEntry beam(int id, double scaleX, double x, double y, int firstShootTime, int shootFrequence,
                int delay) {
    return LaserEntry{id, "l4", 2, scaleX, x, y, 200000, firstShootTime, shootFrequence, delay};
}

} // namespace

// The map key and the id given to beam are written separately and must stay equal.
const std::map<int, LaserEntry> ELasers = {
    {1, beam(1, 0.45, 0, 50, 720, 420, 120)},     {2, beam(2, 0.35, 0, 0, 720, 420, 120)},
    {3, beam(3, 0.4, 0, 0, 720, 480, 120)},       {4, beam(4, 0.45, 0, 0, 900, 600, 180)},
    {5, beam(5, 0.3, 0, -15, 600, 600, 180)},     {6, beam(6, 0.35, 0, 0, 720, 720, 180)},
    {7, beam(7, 0.3, 15, -30, 360, 720, 180)},    {8, beam(8, 0.3, 20, -25, 360, 540, 120)},
    {9, beam(9, 0.55, 0, -20, 1200, 600, 180)},   {10, beam(10, 0.3, -15, -30, 360, 720, 180)},
    {11, beam(11, 0.45, 0, -25, 720, 420, 180)},  {12, beam(12, 0.3, 0, 0, 720, 780, 120)},
    {13, beam(13, 0.35, 0, -20, 720, 600, 180)},  {14, beam(14, 0.35, 0, 0, 720, 600, 180)},
    {15, beam(15, 0.3, -20, -25, 360, 540, 120)}, {16, beam(16, 0.45, 0, -20, 480, 480, 120)},
};
