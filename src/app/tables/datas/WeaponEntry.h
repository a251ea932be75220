// One firing pattern row: muzzle, aim, timing, burst, bullet and volley. Player rows, enemy rows and the
// menu previews all fire from copies of it; the firing code writes the run-time fields into the copy.
#pragma once
#include <optional>
#include <string>

// Sideways and lengthwise wobble of a bullet, px per frame.
struct BulletTrace {
    double rateX = 0;
    double rateY = 0;
};

struct BulletType {
    std::string texture;
    std::optional<int> quantity; // animation frames; none: a still image
    double scaleX = 1;
    double scaleY = 1;
    double attack = 0;
    int hp = -1; // -1 ends at its first hit, -2 passes through
    double initRate = 0;
    double rate = 0;
    double acc = 0;
    int delay = 0; // frames standing still and harmless
    int isSeek = 0;
    std::optional<BulletTrace> bulletTrace;
};

enum BulletShape { SHAPE_LINE = 1, SHAPE_ROW = 2, SHAPE_FAN = 3, SHAPE_RING = 4, SHAPE_DISC = 5 };

struct BulletQueue {
    int shape = SHAPE_LINE;
    int quantity = 1;
    double interval = 0;
    double distance = 0;
    double radius = 0;
    double angle = 0;
};

struct WeaponEntry {
    int id = 0;
    double x = 0;
    double y = 0;
    double angle = 0;
    int isLock = 0;
    int time = 0; // frames; the rows start it at shootFrequence
    int shootFirstTime = 0;
    int shootFrequence = 0;
    std::optional<int> shootQuantity; // bursts only when this and shootResumeTime are both set
    std::optional<int> shootResumeTime;
    int shootWait = 0;
    int isDisperse = 0;
    int disperseDelay = 0;
    int isEfficacy = 0;
    std::optional<double> bulletQuantity; // player rows: nominal bullets per second
    BulletType bulletType;
    BulletQueue bulletQueue;

    // Run-time: none while waiting for the first volley, 1 firing, 2 resting after a burst.
    std::optional<int> state;
    int c = 0; // volleys fired in the current burst
};
