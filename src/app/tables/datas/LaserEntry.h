// One beam description: a player beam of a fire-power level or an enemy beam with its warning cycle.
#pragma once
#include <string>

struct LaserEntry {
    int id = 0;
    std::string texture;
    int quantity = 1; // animation frames
    double scaleX = 1;
    double x = 0;
    double y = 0;
    double attack = 0; // per frame of contact
    // Enemy beams only, in frames.
    int firstShootTime = 0;
    int shootFrequence = 0;
    int delay = 0;
};
