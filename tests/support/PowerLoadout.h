// Equips the player record with a plane of about a given power: the four slots of one quality, all at
// the same point of their level bands. Used by the bot's runs over the levels.
#pragma once
#include "support/Economy.h"
#include <array>

// The power of the plane actually equipped (whole levels only reach the target approximately).
double equipPlaneOfPower(double power);

// Equips the player record with a given plane (body, armor, wingman, weapon: id and level), such as the
// simulated player's; returns its power.
double equipPlane(const std::array<EconomyItem, 4>& plane);
