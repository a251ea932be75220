// The player's firing rows, keyed 1..174, each with its nominal bullets per second.
#pragma once
#include "WeaponEntry.h"
#include <map>

extern const std::map<int, WeaponEntry> PBullets;

// Bullets per second that an entry fires by the timer rule of the firing code: a volley every
// shootFrequence + 1 frames, and with bursts a rest of shootResumeTime + 2 frames after the last volley.
double nominalBulletsPerSecond(const WeaponEntry& entry);
