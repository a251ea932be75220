// The battle's names in one place: its two message channels with every command and report sent on them,
// and the tags and drawing orders by which the battle, its HUD and their dialogs find one another on the
// battle scene. The values are fixed: other screens, the dialogs and the tests use them as they stand.
#pragma once

namespace battle {

// Custom-event channels: commands to the battle layer, reports to the HUD.
namespace channel {
inline constexpr const char* BATTLE = "MainLayer";
inline constexpr const char* HUD = "MainLayerUI";
} // namespace channel

// What the HUD and the dialogs tell the battle layer.
namespace command {
inline constexpr const char* PAUSE = "pause";
inline constexpr const char* CONTINUE = "continue";
inline constexpr const char* REVIVE = "cbtLife";
inline constexpr const char* BOMB = "bomb";
inline constexpr const char* SHIELD = "shield";
inline constexpr const char* HOLD_ENEMY_FIRE = "clearEnemyAttack"; // sent by the plane as its shield fades
inline constexpr const char* LOSE = "dead";                        // the revive was refused
} // namespace command

// What the battle, the plane and the boss tell the HUD.
namespace report {
inline constexpr const char* PLAYER_HP = "playerHP"; // hit points in percent
inline constexpr const char* POWER_BAR = "powerBar"; // powerful-mode time left in percent
inline constexpr const char* BOSS_HP_1 = "bossHP_1"; // first form, whole percent
inline constexpr const char* BOSS_HP_2 = "bossHP_2"; // second form
inline constexpr const char* STARS = "diamond";      // the battle's star points
inline constexpr const char* PLANE_DOWN = "dead";    // open the revive offer
inline constexpr const char* GAME_END = "gameEnd";   // the win began: the buttons rest
} // namespace report

// Tags of nodes looked up by tag on the battle scene.
namespace tag {
inline constexpr int HUD = 123356;
inline constexpr int SHIELD_TIP = 123963;
inline constexpr int BOMB_TIP = 123969;
inline constexpr int BUTTON_GUIDE = 123987; // the highlight over the shield or bomb button
inline constexpr int POWERFUL_TIP = 654321;
} // namespace tag

// Drawing orders on the battle scene.
namespace z {
inline constexpr int BACKGROUND = 0, BATTLE = 1, HUD = 2;
inline constexpr int BUTTON_GUIDE = 10000;
inline constexpr int POWERFUL_TIP = 123456;
inline constexpr int TEXT_GUIDE = 987654; // the first-battle and boss-level tips
inline constexpr int PAUSE_DIALOG = 999999;
} // namespace z

} // namespace battle
