// Equips the player record with a plane of about a given power: the four slots of one quality, all at
// the same point of their level bands. Used by the bot's runs over the levels.
#pragma once

// The power of the plane actually equipped (whole levels only reach the target approximately).
double equipPlaneOfPower(double power);
