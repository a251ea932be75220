// The short effects of the battle and the menus, each mono at AUDIO_RATE.
#pragma once

#include <vector>

namespace artgen {

std::vector<float> boomEffect();          // an enemy or the plane explodes
std::vector<float> flyawayEffect();       // the plane leaves after a win
std::vector<float> getDiamondEffect();    // diamonds gained
std::vector<float> levelUpEffect();       // fire power up
std::vector<float> lightBoomEffect();     // the bomb
std::vector<float> powerfulEffect();      // powerful mode starts
std::vector<float> rewardEffect();        // a pickup or a purchase
std::vector<float> shieldLoseEffect();    // the shield runs out
std::vector<float> countdownEffect();     // the revive countdown
std::vector<float> warningEffect();       // the boss alarm
std::vector<float> consolidateEffect();   // equipment strengthened
std::vector<float> upgradeEffect();       // equipment advanced
std::vector<float> levelUnlockEffect();   // a new level opens on the map
std::vector<float> openTransformEffect(); // the lottery opens its prize

} // namespace artgen
