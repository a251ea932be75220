// The game's constant tables, read by key everywhere: atlas paths, sounds, texts, layouts, fonts,
// settings keys, analytics ids and icon frames.
#pragma once
#include <array>
#include <cstddef>

// Atlas pairs (frame list + texture) and single images. Our textures are PNG beside their frame lists.
inline constexpr struct {
    const char* ANIMATION_BURN_FILE = "res/animation/burn.plist";
    const char* ANIMATION_BURN_IMAGE = "res/animation/burn.png";
    const char* ANIMATION_HIT_FILE = "res/animation/hit.plist";
    const char* ANIMATION_HIT_IMAGE = "res/animation/hit.png";
    const char* BB_ANIM_FILE = "res/animation/bb_anim.plist";
    const char* BB_ANIM_IMAGE = "res/animation/bb_anim.png";
    const char* BOSS_FILE = "res/boss/b1.plist";
    const char* BOSS_IMAGE = "res/boss/b1.png";
    const char* CON_EFFECT_FILE = "res/animation/ConsolidateEffect.plist";
    const char* CON_EFFECT_IMAGE = "res/animation/ConsolidateEffect.png";
    const char* ENEMY_BULLET_FILE = "res/enemy/bullet.plist";
    const char* ENEMY_BULLET_IMAGE = "res/enemy/bullet.png";
    const char* ENEMY_PLANE_FILE = "res/enemy/plane.plist";
    const char* ENEMY_PLANE_IMAGE = "res/enemy/plane.png";
    const char* GAME_OVER_FILE = "res/animation/game_over.plist";
    const char* GAME_OVER_IMAGE = "res/animation/game_over.png";
    const char* GUIDE_FILE = "res/guide/guideRes.plist";
    const char* GUIDE_IMG = "res/guide/guideRes.png";
    const char* ITEM_ANIM_FILE = "res/animation/item_anim.plist";
    const char* ITEM_ANIM_IMAGE = "res/animation/item_anim.png";
    const char* JET_FILE = "res/jet/jet.plist";
    const char* JET_IMAGE = "res/jet/jet.png";
    const char* NUM_ANIM_FILE = "res/animation/num_anim.plist";
    const char* NUM_ANIM_IMAGE = "res/animation/num_anim.png";
    const char* PLANE_FILE = "res/plane.plist";
    const char* PLANE_IMAGE = "res/plane.png";
    const char* PLAYER_BULLET_FILE = "res/player/bullet.plist";
    const char* PLAYER_BULLET_IMAGE = "res/player/bullet.png";
    const char* PLAYER_PLANE_FILE = "res/player/plane.plist";
    const char* PLAYER_PLANE_IMAGE = "res/player/plane.png";
    const char* PROPS_FILE = "res/prop/prop.plist";
    const char* PROPS_IMAGE = "res/prop/prop.png";
    const char* REWARD_FILE = "res/reward/reward.plist";
    const char* REWARD_IMAGE = "res/reward/reward.png";
    const char* TOUCH_EFFECT_FILE = "res/animation/TouchEffect.plist";
    const char* TOUCH_EFFECT_IMAGE = "res/animation/TouchEffect.png";
    const char* WARNING_FILE = "res/animation/warn.plist";
    const char* WARNING_IMAGE = "res/animation/warn.png";
    const char* WORLD_FILE = "res/world/world.plist";
    const char* WORLD_IMAGE = "res/world/world.png";
    const char* WORLD_STAR_FILE = "res/animation/world_star.plist";
    const char* WORLD_STAR_IMAGE = "res/animation/world_star.png";
    const char* ZHANSHI_FILE = "res/player/showzhanji.plist";
    const char* ZHANSHI_IMG = "res/player/showzhanji.png";

    const char* INDEX_BG_IMAGE = "res/bg/bgUI.jpg";
    const char* SPLASH_IMAGE = "res/bg/splashBG2.jpg";
    const char* SPLASH_TITLE = "res/bg/splashTitle.png";
    const char* KESTRELVANE_IMAGE = "res/bg/kestrelvane.png";
} GAME_IMAGE;

// Analytics event ids; EVENT_LEVEL gets the level id appended.
inline constexpr struct {
    const char* EVENT_ADVANCED = "event_advanced";
    const char* EVENT_BOMB = "event_bomb";
    const char* EVENT_DEPOT = "event_depot";
    const char* EVENT_EQUIPMENT2 = "event_equipment2";
    const char* EVENT_EQUIPMENT3 = "event_equipment3";
    const char* EVENT_HP = "event_hp";
    const char* EVENT_LEVEL = "event_level_";
    const char* EVENT_LOTTERY = "event_lottery1";
    const char* EVENT_ONCE_ADVANCED = "event_once_advanced";
    const char* EVENT_ONCE_UPGRADE = "event_once_upgrade";
    const char* EVENT_PLANE2 = "event_plane2";
    const char* EVENT_PLANE3 = "event_plane3";
    const char* EVENT_REVIVE = "event_revive";
    const char* EVENT_SHIELD = "event_shield";
    const char* EVENT_UPGRADE = "event_upgrade";
} STAT_EVENT_ID;

// Music (looped through AudioUtil::playBGMusic) and effects (AudioUtil::playEffect).
inline constexpr struct {
    const char* MENU_BG = "res/sound/menu_bg.wav";
    const char* GAME_BG_0 = "res/sound/game_bg_0.wav";
    const char* GAME_BOSS_BG = "res/sound/game_boss_bg.wav";
    const char* TOUCH_EFFECT = "res/sound/touch_effect.wav";
    const char* BOOM_EFFECT = "res/sound/boom_effect.wav";
    const char* FLYAWAY_EFFECT = "res/sound/flyaway_effect.wav";
    const char* GET_DIAMOND_EFFECT = "res/sound/get_diamond_effect.wav";
    const char* LEVEL_UP_EFFECT = "res/sound/level_up_effect.wav";
    const char* LIGHTBOOM_EFFECT = "res/sound/lightboom_effect.wav";
    const char* POWERFULL_EFFECT = "res/sound/powerfull_effect.wav";
    const char* REWARD_EFFECT = "res/sound/reward_effect.wav";
    const char* SHEILD_LOSE_EFFECT = "res/sound/sheild_lose_effect.wav";
    const char* TTO_EFFECT = "res/sound/tto_effect.wav";
    const char* WARNING_EFFECT = "res/sound/warning_effect.wav";
    const char* CONSOLIDATE_EFFECT = "res/sound/consolidate_effect.wav";
    const char* UPGRADE_EFFECT = "res/sound/upgrade_effect.wav";
    const char* LEVEL_UNLOCK_EFFECT = "res/sound/level_unlock_effect.wav";
    const char* OPEN_TRANSFORM_EFFECT = "res/sound/open_transform_effect.wav";
} GAME_SOUND;

// UI layout files, one per screen or dialog.
inline constexpr struct {
    const char* N_CONSOLIDATE_UI = "res/ui/n_consolidate_ui.json";
    const char* N_DEPOT_UI = "res/ui/n_depot_ui.json";
    const char* N_EQUIPMENT_SEL_UI = "res/ui/n_equipment_sel_ui.json";
    const char* N_INFO_DIALOG_UI = "res/ui/n_info_dialog_ui.json";
    const char* N_RM_DIALOG_UI = "res/ui/n_rm_dialog_ui.json";
    const char* N_SELL_DIALOG_UI = "res/ui/n_sell_dialog_ui.json";
    const char* BUYNOW_DIALOG_UI = "res/ui/buynow_dialog_ui.json";
    const char* N_LOTTERY_UI = "res/ui/n_lottery_ui.json";
    const char* N_MAIN_UI = "res/ui/n_main_ui.json";
    const char* N_PAUSE_UI = "res/ui/n_pause_ui.json";
    const char* N_PLANE_SHOW_UI = "res/ui/n_plane_show_ui.json";
    const char* N_PLANE_UI = "res/ui/n_plane_ui.json";
    const char* N_UPGRADE_UI = "res/ui/n_upgrade_ui.json";
    const char* N_ZHUANGBEIXX_DIALOG_UI = "res/ui/n_zhuangbeixx_dialog_ui.json";
} GAME_UI;

// Bitmap fonts: captions of equipment and goods rows, and the shop's prices.
inline constexpr struct {
    const char* SHISHANG_FNT = "res/fonts/shishang.fnt";
    const char* SS_FNT = "res/fonts/ss.fnt";
} GAME_FNT;

// User-settings key strings.
inline constexpr struct {
    const char* ENERGY_NUM = "EnergyNum";
    const char* DIAMOND_NUM = "DiamondNum";
    const char* COINS_NUM = "CoinsNum";
    const char* FIRST_LOTTERY = "FirstLottery";
} GAME_KEY;

// Short interface texts. The bitmap fonts hold printable ASCII only, so every text stays within it.
// LJFH, LJGM and LJTS choose a notice's behaviour by comparison: keep them distinct from each other,
// from the compared messages below and from the tags "boom" and "protect".
inline constexpr struct {
    // Equipment kinds: body, armor, wingman, weapon.
    const char* JITI = "Body";
    const char* HUJIA = "Armor";
    const char* FUJI = "Wingman";
    const char* FASHEQI = "Weapon";
    // Item types: material, resource, bomb, shield.
    const char* CAILIAO = "Material";
    const char* ZIYUAN = "Resource";
    const char* ZADN = "Bomb";
    const char* HUDN = "Shield";
    // Value captions; the code appends the number (" %d/s", "%d/s", " %d" or "%d").
    const char* GONGJI = "Attack:";
    const char* SM = "Life:";
    // Captions of cards, goods rows and the depot; DANJIA, COINS and DIAMOND get ":" appended.
    const char* LX = "Type:";
    const char* ZHANJI = "Skill:";
    const char* ZHUIZONG = "Homing";
    const char* MIAOSHU = "Info:";
    const char* XIAOGUO = "Effect:";
    const char* DENGJI = "Level:";
    const char* DANJIA = "Price";
    const char* SHOUJIA = "Sells for:";
    const char* COINS = "Coins";
    const char* DIAMOND = "Diamonds";
    const char* WU = "None";
    const char* ZHUANGBEI = "Equip";
    const char* YIZHUANGBEI = "Equipped";
    const char* GOUMAI = "Buy";
    const char* XHTL = "Energy cost:";
    const char* GAIZAO = "Upgrade";
    // Shortage notices: revive, buy now, depot expansion, lottery draw.
    const char* LJFH = "Not enough diamonds to revive your plane.";
    const char* LJGM = "You can't afford this yet.";
    const char* LJKC = "Expanding the depot needs more diamonds.";
    const char* LJTS = "Not enough diamonds for a draw.";
    // Button titles of the depot-full dialog (first, second) and the power-low dialog (first).
    const char* ZLCK = "Open depot";
    const char* YJKZ = "Expand";
    const char* TSZL = "Upgrade";
} GAME_TEXT;

// Messages. The formats take whole numbers through formatText, in the order noted beside them.
// TEXT_1, 4, 5, 7, 14, 16, 17, 20, 33, 34 and 36 choose a dialog's kind by comparison: keep them
// distinct.
inline constexpr struct {
    const char* TEXT_1 = "Refill your energy?";
    const char* TEXT_2 = "Your energy bar fills up to 100.";
    const char* TEXT_3 = "No plays left for this level today. Come back tomorrow!";
    const char* TEXT_4 = "Your depot is full. Make some room or expand it.";
    const char* TEXT_5 = "Your power is below the enemy's. Fight anyway?";
    const char* TEXT_6 = "Upgrade your plane to win more easily.";
    const char* TEXT_7 = "Collect more stars to unlock this level. Stars needed: ";
    const char* TEXT_8 = "Tick some items to feed first.";
    const char* TEXT_10 = "Max level reached";
    const char* TEXT_11 = "Depot expanded by 10 slots!";
    const char* TEXT_12 = "Equipment strengthened!";
    const char* TEXT_13 = "Draw once";
    const char* TEXT_14 = "Out of bombs! Buy 10 bombs?";
    const char* TEXT_15 = "Each purchase gives you 10.";
    const char* TEXT_16 = "Out of shields! Buy 10 shields?";
    const char* TEXT_17 = "Your plane is down! Revive and fight on?";
    const char* TEXT_18 = "Revive right where you fell.";
    const char* TEXT_19 = "Your energy is already full.";
    const char* TEXT_20 = "Not enough diamonds to refill energy.";
    const char* TEXT_21 = "Purchase complete!";
    const char* TEXT_22 = "Mission complete! Your drops are waiting in the depot.";
    const char* TEXT_23 = "Mission failed. Upgrade your plane and try again!";
    const char* TEXT_24 = "Tasks";
    const char* TEXT_25 = "You got %d diamonds!"; // diamonds
    const char* TEXT_26 = "You got %d energy!";   // energy
    const char* TEXT_27 = "This item is fully advanced.";
    const char* TEXT_28 = "Reach the max level to advance.";
    const char* TEXT_29 = "You need a duplicate and all materials.";
    const char* TEXT_30 = "This item cannot advance any further.";
    const char* TEXT_31 = "Level too low to advance yet.";
    const char* TEXT_32 = "Energy refilled!";
    const char* TEXT_33 = "Not enough diamonds to buy bombs.";
    const char* TEXT_34 = "Expand your depot by 10 slots?";
    const char* TEXT_35 = "More room for equipment and items.";
    const char* TEXT_36 = "Not enough diamonds to expand the depot.";
    const char* TEXT_37 = "Not enough diamonds";
    const char* TEXT_38 = "Not enough coins";
    const char* TEXT_39 = "Sell the %d ticked item(s)?"; // the number of items ticked in the depot
    const char* TEXT_40 = "Your stars: %d";                         // the player's star total
    const char* TEXT_41 = "Buy now for %d diamonds?";               // the price
    const char* TEXT_43 = "You got %d coins!";                      // coins
    const char* TEXT_44 = "You got %d coins and %d diamonds!";      // coins, then diamonds
} GAME_MSG_TEXT;

// Tutorial texts, shown in the guide's text box.
inline constexpr struct {
    const char* TEXT_1 = "Welcome aboard, pilot! Enemy fleets are closing in. Tap Start and pick your "
                         "first mission.";
    const char* TEXT_3 = "Drag anywhere to move your plane. It fires on its own: dodge the bullets and "
                         "grab the stars!";
    const char* TEXT_4 = "Well done! Stronger gear wins battles. Now back to the map!";
    const char* TEXT_5 = "Let's make your plane better. Open the plane screen.";
    const char* TEXT_6 = "Advancing turns equipment into a better model. It takes a duplicate, "
                         "materials and coins.";
    const char* TEXT_7 = "Advance here once you have it all. Next, try your luck in the lottery!";
    const char* TEXT_8 = "Draws bring new equipment. Now let's change your gear.";
    const char* TEXT_9 = "Tap Equip on any item to fit it. Good luck out there!";
    const char* TEXT_10 = "Tap to go on";
    const char* TEXT_11 = "Full power! For a few seconds your guns fire at their strongest.";
    const char* TEXT_12 = "A boss! Tap the shield button to protect your plane from all harm for a "
                          "while.";
    const char* TEXT_13 = "Tap the bomb button to wipe every enemy bullet off the screen.";
} GAME_GUIDE_TEXT;

// Prints which table was asked for which id and returns "" (the frame of no sprite).
const char* reportIconMiss(const char* table, int id, int size);

// A list of sprite-frame names indexed by a design id starting at 1 (icontype, quality or item type).
template <std::size_t N> struct IconTable {
    const char* name; // the table's own name, for the console line on a bad id
    std::array<const char*, N> frames;

    static constexpr int size() { return int(N); }
    static constexpr bool has(int id) { return id >= 1 && id <= int(N); }
    // The frame for `id`; an id outside 1..size() gets "" after a console line, which the sprite
    // factories answer with an empty sprite.
    const char* at(int id) const {
        return has(id) ? frames[std::size_t(id - 1)] : reportIconMiss(name, id, int(N));
    }
};

// Equipment icons by the catalogue's icontype: 1..3 the three lines of a kind, 4 the extra models.
inline constexpr IconTable<4> EQUIMENT_PLANE_IMG{
    "EQUIMENT_PLANE_IMG", {"icon_body_1.png", "icon_body_2.png", "icon_body_3.png", "icon_body_4.png"}};
inline constexpr IconTable<4> EQUIMENT_WEAPON_IMG{
    "EQUIMENT_WEAPON_IMG",
    {"icon_weapon_1.png", "icon_weapon_2.png", "icon_weapon_3.png", "icon_weapon_4.png"}};
inline constexpr IconTable<4> EQUIMENT_WINGMAN_IMG{
    "EQUIMENT_WINGMAN_IMG",
    {"icon_wingman_1.png", "icon_wingman_2.png", "icon_wingman_3.png", "icon_wingman_4.png"}};
inline constexpr IconTable<4> EQUIMENT_ARMOR_IMG{
    "EQUIMENT_ARMOR_IMG", {"icon_armor_1.png", "icon_armor_2.png", "icon_armor_3.png", "icon_armor_4.png"}};

// Quality frames behind every item picture, by quality 1..5.
inline constexpr IconTable<5> N_EQUIMENT_QUARITY_IMG{"N_EQUIMENT_QUARITY_IMG",
                                                     {"quality_frame_1.png", "quality_frame_2.png",
                                                      "quality_frame_3.png", "quality_frame_4.png",
                                                      "quality_frame_5.png"}};

// By item type 1..3. The names are crossed on purpose: PROPS_MATERIAL_IMG holds the strengthen
// resources' pictures (spar, stone, gem) and PROPS_RESOUCE_IMG the advance materials' (components,
// chip, blueprint), which is how every screen reads them.
inline constexpr IconTable<3> PROPS_MATERIAL_IMG{
    "PROPS_MATERIAL_IMG", {"icon_resource_spar.png", "icon_resource_stone.png", "icon_resource_gem.png"}};
inline constexpr IconTable<3> PROPS_RESOUCE_IMG{
    "PROPS_RESOUCE_IMG",
    {"icon_material_components.png", "icon_material_chip.png", "icon_material_blueprint.png"}};
