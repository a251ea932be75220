// What a finished battle hands to the home scene.
#pragma once

struct BattleResult {
    double hp = 0; // percent of the plane's hit points left; 0 means lost
    int num = 0;   // star points collected
    int id = 0;    // level id
};
