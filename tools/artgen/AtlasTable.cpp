/*
 * Holds the constant tables that say which pictures get drawn, and two rules about their edges. A
 * frame row names a painter, a size in points, a variant and sometimes a density; ATLAS_TABLE ties
 * arrays of such rows to a plist and texture path, while IMAGE_TABLE lists pictures written as
 * files of their own. The spans ATLASES and IMAGES hand the tables out, one entry at a time
 * fitting writeAtlas, writeContactSheet or writeImage. While drawing, those call back floatsFree
 * and wrapsVertically, which judge by painter and variant, so the scene layers' variant numbers
 * and the digit arithmetic below must change together.
 */
#include "AtlasTable.h"

#include "Backgrounds.h"
#include "BattleArt.h"
#include "BattleFx.h"
#include "BossArt.h"
#include "BulletArt.h"
#include "CharacterArt.h"
#include "EffectArt.h"
#include "GuideArt.h"
#include "MapArt.h"
#include "PropArt.h"
#include "SceneArt.h"
#include "Symbols.h"
#include "UiArt.h"
#include "WorldArt.h"

#include <algorithm>
#include <iterator>

namespace artgen {

namespace {

// Effects the game shows enlarged are drawn finer, so that each texture pixel covers at most about one
// and a half screen points at the scale they are shown: explosions at 3 (a boss's last one at up to 5),
// the bomb flash at 6, the map's fireball at 3 and the lottery's wormhole at up to 4.
constexpr int BURN_DENSITY = 2;
constexpr int BOMB_DENSITY = 4;
// A 60 × 120 frame is drawn into 180 × 360 pixels, so at scale 3 one texture pixel covers one
// screen point. The painter still receives 60 × 120, because the density is applied as a cairo
// scale before it is called; changing this number needs no change in the painter. The plist entry
// carries the density next to the pixel sizes. The edge fade of featherEdges is counted in pixels,
// so its 4 pixels are 4 / 3 of a point here, against 4 points in a frame of density 1.
constexpr int FIRE_BALL_DENSITY = 3;
// A 128 × 128 frame is drawn into 384 × 384 pixels, so at scale 4 one pixel covers 4 / 3, about
// 1.33, screen points. Density belongs to a frame and not to an atlas: the door and light pictures
// in the same atlas keep the default of 1 and are drawn straight into the texture, while the
// wormhole frames are drawn apart and trimmed first. Trimming takes the same margin from opposite
// sides, so the picture's centre stays in place from frame to frame.
constexpr int WORMHOLE_DENSITY = 3;

// Packs two choices into the single int that a PaintFn takes as its variant, for the rows that use
// paintIconButton. It is constexpr because the frame arrays are, so a row is worked out at compile
// time. The hue has only the last decimal digit to itself and must stay in 0..9: symbol 3 with a
// hue of 12 would give 42, the same number as symbol 4 with hue 2, and the two could no longer be
// told apart.
constexpr int icon(Symbol s, int hue) {
    // The cast turns the symbol into its number, so reordering the enumerators changes the
    // variants in the tables but keeps them in step with a painter built from the same enum. A
    // symbol of value 7 with hue 3 gives 7 * 10 + 3 = 73; dividing by 10 gives back 7 and the
    // remainder gives back 3.
    return static_cast<int>(s) * 10 + hue;
}
// The symbol's bare number, for paintSymbolOnly rows, which choose no hue. It is not
// interchangeable with icon: symbol 7 is 7 here but 70 plus the hue there, and as both results are
// plain ints the compiler cannot notice a row that pairs a painter with the wrong helper.
constexpr int sym(Symbol s) {
    return static_cast<int>(s);
}

// Player bullets. Names are the bullet textures of the weapon tables; "z401".."z403" animate over 3
// frames; "m1xx" and "m2xx" are missiles, "m3xx" fan shots.
constexpr FrameSpec BULLET_FRAMES[] = {
    {"z101.png", 22, 56, paintBullet, 11},   {"z102.png", 22, 56, paintBullet, 12},
    {"z103.png", 22, 56, paintBullet, 13},   {"z104.png", 22, 56, paintBullet, 14},
    {"z105.png", 22, 56, paintBullet, 15},   {"z201.png", 28, 64, paintBullet, 21},
    {"z202.png", 28, 64, paintBullet, 22},   {"z203.png", 28, 64, paintBullet, 23},
    {"z204.png", 28, 64, paintBullet, 24},   {"z205.png", 28, 64, paintBullet, 25},
    {"zb201.png", 64, 48, paintBullet, 31},  {"zb202.png", 64, 48, paintBullet, 32},
    {"zb203.png", 64, 48, paintBullet, 33},  {"zb204.png", 64, 48, paintBullet, 34},
    {"zb205.png", 64, 48, paintBullet, 35},  {"z301.png", 16, 76, paintBullet, 41},
    {"z302.png", 16, 76, paintBullet, 42},   {"z303.png", 16, 76, paintBullet, 43},
    {"z304.png", 16, 76, paintBullet, 44},   {"z305.png", 16, 76, paintBullet, 45},
    {"z401_1.png", 28, 72, paintBullet, 51}, {"z401_2.png", 28, 72, paintBullet, 52},
    {"z401_3.png", 28, 72, paintBullet, 53}, {"z402_1.png", 28, 72, paintBullet, 54},
    {"z402_2.png", 28, 72, paintBullet, 55}, {"z402_3.png", 28, 72, paintBullet, 56},
    {"jt41.png", 44, 84, paintBullet, 61},   {"jt42.png", 44, 84, paintBullet, 62},
    {"jt43.png", 44, 84, paintBullet, 63},   {"jt44.png", 44, 84, paintBullet, 64},
    {"jt45.png", 44, 84, paintBullet, 65},   {"jt46.png", 52, 96, paintBullet, 65},
    {"z403_1.png", 28, 72, paintBullet, 57}, {"z403_2.png", 28, 72, paintBullet, 58},
    {"z403_3.png", 28, 72, paintBullet, 59}, {"m101.png", 26, 64, paintBullet, 51},
    {"m102.png", 26, 64, paintBullet, 52},   {"m103.png", 26, 64, paintBullet, 53},
    {"m201.png", 26, 64, paintBullet, 54},   {"m202.png", 26, 64, paintBullet, 55},
    {"m203.png", 26, 64, paintBullet, 56},   {"m301.png", 34, 48, paintBullet, 61},
    {"m302.png", 34, 48, paintBullet, 62},   {"m303.png", 34, 48, paintBullet, 63},
};

// Item pictures: quality frames (142 × 144), equipment icons by kind and icontype, materials, resources,
// bomb and shield.
constexpr FrameSpec PROP_FRAMES[] = {
    {"quality_frame_1.png", 142, 144, paintQualityFrame, 1},
    {"quality_frame_2.png", 142, 144, paintQualityFrame, 2},
    {"quality_frame_3.png", 142, 144, paintQualityFrame, 3},
    {"quality_frame_4.png", 142, 144, paintQualityFrame, 4},
    {"quality_frame_5.png", 142, 144, paintQualityFrame, 5},
    {"icon_body_1.png", 110, 110, paintPlaneIcon, 1},
    {"icon_body_2.png", 110, 110, paintPlaneIcon, 2},
    {"icon_body_3.png", 110, 110, paintPlaneIcon, 3},
    {"icon_body_4.png", 110, 110, paintPlaneIcon, 4},
    {"icon_weapon_1.png", 110, 110, paintWeaponIcon, 1},
    {"icon_weapon_2.png", 110, 110, paintWeaponIcon, 2},
    {"icon_weapon_3.png", 110, 110, paintWeaponIcon, 3},
    {"icon_weapon_4.png", 110, 110, paintWeaponIcon, 4},
    {"icon_wingman_1.png", 110, 110, paintWingmanIcon, 1},
    {"icon_wingman_2.png", 110, 110, paintWingmanIcon, 2},
    {"icon_wingman_3.png", 110, 110, paintWingmanIcon, 3},
    {"icon_wingman_4.png", 110, 110, paintWingmanIcon, 4},
    {"icon_armor_1.png", 110, 110, paintArmorIcon, 1},
    {"icon_armor_2.png", 110, 110, paintArmorIcon, 2},
    {"icon_armor_3.png", 110, 110, paintArmorIcon, 3},
    {"icon_armor_4.png", 110, 110, paintArmorIcon, 4},
    {"icon_material_components.png", 100, 100, paintMaterialIcon, 1},
    {"icon_material_chip.png", 100, 100, paintMaterialIcon, 2},
    {"icon_material_blueprint.png", 100, 100, paintMaterialIcon, 3},
    {"icon_resource_spar.png", 100, 100, paintResourceIcon, 1},
    {"icon_resource_stone.png", 100, 100, paintResourceIcon, 2},
    {"icon_resource_gem.png", 100, 100, paintResourceIcon, 3},
    // Each resource's picture in the colour of its name, by shape and quality.
    {"icon_resource_spar_1.png", 100, 100, paintResourceIcon, 11},
    {"icon_resource_spar_2.png", 100, 100, paintResourceIcon, 21},
    {"icon_resource_spar_3.png", 100, 100, paintResourceIcon, 31},
    {"icon_resource_spar_4.png", 100, 100, paintResourceIcon, 41},
    {"icon_resource_spar_5.png", 100, 100, paintResourceIcon, 51},
    {"icon_resource_stone_1.png", 100, 100, paintResourceIcon, 12},
    {"icon_resource_stone_2.png", 100, 100, paintResourceIcon, 22},
    {"icon_resource_stone_3.png", 100, 100, paintResourceIcon, 32},
    {"icon_resource_stone_4.png", 100, 100, paintResourceIcon, 42},
    {"icon_resource_stone_5.png", 100, 100, paintResourceIcon, 52},
    {"icon_resource_gem_1.png", 100, 100, paintResourceIcon, 13},
    {"icon_resource_gem_2.png", 100, 100, paintResourceIcon, 23},
    {"icon_resource_gem_3.png", 100, 100, paintResourceIcon, 33},
    {"icon_resource_gem_4.png", 100, 100, paintResourceIcon, 43},
    {"icon_resource_gem_5.png", 100, 100, paintResourceIcon, 53},
    {"anniu.png", 100, 100, paintBombIcon, 0},
    {"dazhao.png", 72, 72, paintBombIcon, 1},
    {"hudunanniu_1.png", 100, 100, paintShieldIcon, 0},
};

// The touch spark, seven frames of 1/7 s.
constexpr FrameSpec TOUCH_EFFECT_FRAMES[] = {
    {"TE_0001.png", 128, 128, paintTouchSpark, 1}, {"TE_0002.png", 128, 128, paintTouchSpark, 2},
    {"TE_0003.png", 128, 128, paintTouchSpark, 3}, {"TE_0004.png", 128, 128, paintTouchSpark, 4},
    {"TE_0005.png", 128, 128, paintTouchSpark, 5}, {"TE_0006.png", 128, 128, paintTouchSpark, 6},
    {"TE_0007.png", 128, 128, paintTouchSpark, 7},
};

// Notices and dialogs.
constexpr FrameSpec QITATISHI_FRAMES[] = {
    {"tip_dialog_bg.png", 560, 380, paintPanel, PANEL_DIALOG},
    {"tip_notice_bg.png", 480, 220, paintPanel, PANEL_GLASS},
    {"tip_title_banner.png", 360, 64, paintPanel, PANEL_TITLE},
    {"tip_btn_confirm.png", 200, 76, paintButton, HUE_GREEN},
    {"tip_btn_cancel.png", 200, 76, paintButton, HUE_RED},
    {"tip_icon_warning.png", 80, 80, paintIconButton, icon(Symbol::Exclaim, HUE_ORANGE)},
    {"tip_icon_energy.png", 80, 80, paintCurrency, 2},
    {"tip_badge_dot.png", 28, 28, paintBadge, 1},
};

// Pieces every screen shares: goods row, buttons, currencies, check boxes, stars, bars, arrows.
constexpr FrameSpec TONGYONG_FRAMES[] = {
    {"wupinxinxitongyong.png", 619, 179, paintPanel, PANEL_ROW},
    {"zhonganniulan.png", 180, 72, paintButton, HUE_BLUE},
    {"zhonganniucheng.png", 180, 72, paintButton, HUE_ORANGE},
    {"zuanshi.png", 64, 64, paintCurrency, 0},
    {"jinbi_icon.png", 64, 64, paintCurrency, 1},
    {"tili_icon.png", 64, 64, paintCurrency, 2},
    {"libaoguanbibai.png", 64, 64, paintIconButton, icon(Symbol::Close, HUE_RED)},
    {"xuanzhondi.png", 48, 48, paintCheckBox, 0},
    {"xuanzhon.png", 48, 48, paintCheckBox, 1},
    {"xuanzekuang1.png", 142, 144, paintFrameTick, 0},
    {"clbz.png", 44, 44, paintBadge, 0},
    {"xiaoxingxing.png", 30, 30, paintStar, 0},
    {"xiaoxingxing_gray.png", 30, 30, paintStar, 1},
    {"common_panel.png", 200, 200, paintPanel, PANEL_GLASS},
    {"common_title.png", 400, 72, paintPanel, PANEL_TITLE},
    {"btn_big_blue.png", 260, 90, paintButton, HUE_BLUE},
    {"btn_big_orange.png", 260, 90, paintButton, HUE_ORANGE},
    {"btn_small_green.png", 140, 60, paintButton, HUE_GREEN},
    {"btn_small_grey.png", 140, 60, paintButton, HUE_GREY},
    {"bar_frame.png", 300, 30, paintBar, 0},
    {"bar_fill_green.png", 294, 24, paintBar, 1},
    {"bar_fill_yellow.png", 294, 24, paintBar, 2},
    {"bar_fill_red.png", 294, 24, paintBar, 3},
    {"bar_fill_blue.png", 294, 24, paintBar, 4},
    {"arrow_left.png", 64, 64, paintIconButton, icon(Symbol::ArrowLeft, HUE_BLUE)},
    {"arrow_right.png", 64, 64, paintIconButton, icon(Symbol::ArrowRight, HUE_BLUE)},
    {"btn_plus.png", 48, 48, paintIconButton, icon(Symbol::Plus, HUE_GREEN)},
    {"btn_back.png", 80, 80, paintIconButton, icon(Symbol::ArrowLeft, HUE_ORANGE)},
};

// The main interface: the top bar and the world map's level nodes.
constexpr FrameSpec ZHUJIEMIAN_FRAMES[] = {
    {"topbar_bg.png", 640, 96, paintPanel, PANEL_TOPBAR},
    {"res_capsule.png", 190, 48, paintPanel, PANEL_CAPSULE},
    {"shengyintubiaolan.png", 64, 64, paintIconButton, icon(Symbol::SoundOn, HUE_BLUE)},
    {"shengyintubiaohong.png", 64, 64, paintIconButton, icon(Symbol::SoundOff, HUE_RED)},
    {"diamond_star.png", 24, 24, paintSparkle, 0},
    {"btn_task.png", 84, 84, paintIconButton, icon(Symbol::Scroll, HUE_ORANGE)},
    {"btn_shop.png", 84, 84, paintIconButton, icon(Symbol::Cart, HUE_GREEN)},
    {"btn_exchange.png", 84, 84, paintIconButton, icon(Symbol::Plus, HUE_PURPLE)},
    {"btn_energy_add.png", 44, 44, paintIconButton, icon(Symbol::Plus, HUE_GREEN)},
    {"jihuolan.png", 120, 120, paintLevelNode, NODE_CLEARED_NORMAL},
    {"jihuohong.png", 120, 120, paintLevelNode, NODE_CLEARED_BOSS},
    {"jiesuoguankadi.png", 120, 120, paintLevelNode, NODE_LOCKED},
    {"weijihuoguanka da.png", 136, 136, paintLevelNode, NODE_DIM_BOSS},
    {"weijihuoguanka xiao.png", 110, 110, paintLevelNode, NODE_DIM_NORMAL},
    {"guankaxingji.png", 110, 40, paintStarPlate, 0},
    {"kouluo.png", 48, 48, paintSymbolOnly, sym(Symbol::Skull)},
    {"jiesuoguankasuo.png", 52, 60, paintSymbolOnly, sym(Symbol::Lock)},
    {"dangqiantishi.png", 60, 70, paintCurrentMarker, 0},
    {"load.png", 16, 16, paintPathDot, 0},
    {"loadGray.png", 16, 16, paintPathDot, 1},
};

// The other screens: shop, lottery, tasks, depot.
constexpr FrameSpec QITAUIJIEMIAN_FRAMES[] = {
    {"zhuuiclick.png", 100, 120, paintTapHint, 0},
    {"tab_on.png", 170, 62, paintPanel, PANEL_TAB_ON},
    {"tab_off.png", 170, 62, paintPanel, PANEL_TAB_OFF},
    {"list_row_bg.png", 600, 130, paintPanel, PANEL_ROW},
    {"grid_cell.png", 130, 130, paintPanel, PANEL_CELL},
    {"screen_panel.png", 600, 700, paintPanel, PANEL_GLASS},
    {"btn_draw_one.png", 220, 84, paintButton, HUE_ORANGE},
    {"lottery_door.png", 220, 290, paintLotteryVault, 1},
    {"lottery_vault.png", 480, 330, paintLotteryVault, 2},
    {"btn_draw_ten.png", 220, 84, paintButton, HUE_PURPLE},
    {"icon_lottery.png", 96, 96, paintIconButton, icon(Symbol::Gift, HUE_PURPLE)},
    {"icon_depot.png", 96, 96, paintIconButton, icon(Symbol::Box, HUE_BLUE)},
};

// Interface animations: loading spinner (8 frames), button glow pulse (6), light sweep (6).
constexpr FrameSpec UI_ANIMATE_FRAMES[] = {
    {"ui_loading_1.png", 96, 96, paintLoadingSpinner, 1},
    {"ui_loading_2.png", 96, 96, paintLoadingSpinner, 2},
    {"ui_loading_3.png", 96, 96, paintLoadingSpinner, 3},
    {"ui_loading_4.png", 96, 96, paintLoadingSpinner, 4},
    {"ui_loading_5.png", 96, 96, paintLoadingSpinner, 5},
    {"ui_loading_6.png", 96, 96, paintLoadingSpinner, 6},
    {"ui_loading_7.png", 96, 96, paintLoadingSpinner, 7},
    {"ui_loading_8.png", 96, 96, paintLoadingSpinner, 8},
    {"ui_glow_1.png", 240, 96, paintGlowPulse, 1},
    {"ui_glow_2.png", 240, 96, paintGlowPulse, 2},
    {"ui_glow_3.png", 240, 96, paintGlowPulse, 3},
    {"ui_glow_4.png", 240, 96, paintGlowPulse, 4},
    {"ui_glow_5.png", 240, 96, paintGlowPulse, 5},
    {"ui_glow_6.png", 240, 96, paintGlowPulse, 6},
    {"ui_sweep_1.png", 160, 160, paintLightSweep, 1},
    {"ui_sweep_2.png", 160, 160, paintLightSweep, 2},
    {"ui_sweep_3.png", 160, 160, paintLightSweep, 3},
    {"ui_sweep_4.png", 160, 160, paintLightSweep, 4},
    {"ui_sweep_5.png", 160, 160, paintLightSweep, 5},
    {"ui_sweep_6.png", 160, 160, paintLightSweep, 6},
};

// The tutorial overlays. The hole's and the frame's sizes fit their stretch rectangles.
constexpr FrameSpec GUIDE_FRAMES[] = {
    {"guide_yingDaoRect.png", 10, 10, paintGuideHole, 0},
    {"guide_yindaoicon2.png", 90, 70, paintGuideFrame, 0},
    {"guide_yindaoicon1.png", 80, 100, paintGuideArrow, 0},
    {"guide_gongyongtishixiao.png", 556, 170, paintGuideTextBox, 0},
    {"hongsequan.png", 140, 140, paintGuideRing, 0},
};

// The home screen.
constexpr FrameSpec NEW_UI_FRAMES[] = {
    {"home_slot_body.png", 150, 150, paintSlot, 1},
    {"home_slot_armor.png", 150, 150, paintSlot, 2},
    {"home_slot_wingman.png", 150, 150, paintSlot, 3},
    {"home_slot_weapon.png", 150, 150, paintSlot, 4},
    {"home_navbar.png", 640, 140, paintPanel, PANEL_NAVBAR},
    {"home_btn_battle.png", 200, 200, paintIconButton, icon(Symbol::Play, HUE_ORANGE)},
    {"home_btn_map.png", 110, 110, paintIconButton, icon(Symbol::Globe, HUE_BLUE)},
    {"home_btn_hangar.png", 110, 110, paintIconButton, icon(Symbol::Plane, HUE_BLUE)},
    {"home_btn_lottery.png", 110, 110, paintIconButton, icon(Symbol::Gift, HUE_PURPLE)},
    {"home_btn_depot.png", 110, 110, paintIconButton, icon(Symbol::Box, HUE_GREEN)},
    {"home_power_capsule.png", 300, 56, paintPanel, PANEL_CAPSULE},
    {"home_pedestal.png", 360, 130, paintPanel, PANEL_PEDESTAL},
};

// The plane screen.
constexpr FrameSpec AIR_UI_FRAMES[] = {
    {"air_pedestal.png", 400, 150, paintPanel, PANEL_PEDESTAL},
    {"air_slot_body.png", 130, 130, paintSlot, 1},
    {"air_slot_armor.png", 130, 130, paintSlot, 2},
    {"air_slot_wingman.png", 130, 130, paintSlot, 3},
    {"air_slot_weapon.png", 130, 130, paintSlot, 4},
    {"air_btn_strengthen.png", 200, 76, paintButton, HUE_BLUE},
    {"air_btn_advance.png", 200, 76, paintButton, HUE_ORANGE},
    {"air_panel.png", 600, 320, paintPanel, PANEL_GLASS},
    {"air_arrow_left.png", 80, 80, paintIconButton, icon(Symbol::ArrowLeft, HUE_BLUE)},
    {"air_arrow_right.png", 80, 80, paintIconButton, icon(Symbol::ArrowRight, HUE_BLUE)},
    {"air_btn_showcase.png", 100, 100, paintIconButton, icon(Symbol::Plane, HUE_BLUE)},
};

// Enemy planes drawn from the atlas: the textures "x12" and up (lower numbers are single images).
constexpr FrameSpec ENEMY_PLANE_FRAMES[] = {
    {"x12.png", 150, 150, paintEnemyPlane, 12},   {"x13.png", 180, 170, paintEnemyPlane, 13},
    {"x14.png", 220, 200, paintEnemyPlane, 14},   {"x15.png", 160, 160, paintEnemyPlane, 15},
    {"x16.png", 200, 190, paintEnemyPlane, 16},   {"x17.png", 190, 180, paintEnemyPlane, 17},
    {"x101.png", 200, 170, paintEnemyPlane, 101}, {"x102.png", 210, 200, paintEnemyPlane, 102},
    {"x103.png", 220, 200, paintEnemyPlane, 103},
};

// Enemy bullets "z1".."z14": round and hot, unlike every player shot.
constexpr FrameSpec ENEMY_BULLET_FRAMES[] = {
    {"z1.png", 28, 28, paintEnemyBullet, 1},   {"z2.png", 28, 28, paintEnemyBullet, 2},
    {"z3.png", 28, 28, paintEnemyBullet, 3},   {"z4.png", 28, 28, paintEnemyBullet, 4},
    {"z5.png", 34, 34, paintEnemyBullet, 5},   {"z6.png", 34, 34, paintEnemyBullet, 6},
    {"z7.png", 34, 34, paintEnemyBullet, 7},   {"z8.png", 34, 34, paintEnemyBullet, 8},
    {"z9.png", 34, 34, paintEnemyBullet, 9},   {"z10.png", 40, 40, paintEnemyBullet, 10},
    {"z11.png", 40, 40, paintEnemyBullet, 11}, {"z12.png", 40, 40, paintEnemyBullet, 12},
    {"z13.png", 40, 40, paintEnemyBullet, 13}, {"z14.png", 40, 40, paintEnemyBullet, 14},
};

// The enemy beam "l4" (2 frames, as long as the screen) and its 6-frame warning glow.
constexpr FrameSpec ENEMY_LASER_FRAMES[] = {
    {"l4_1.png", 100, 1140, paintEnemyBeam, 1},   {"l4_2.png", 100, 1140, paintEnemyBeam, 2},
    {"l4_yb_1.png", 60, 200, paintEnemyBeam, 11}, {"l4_yb_2.png", 60, 200, paintEnemyBeam, 12},
    {"l4_yb_3.png", 60, 200, paintEnemyBeam, 13}, {"l4_yb_4.png", 60, 200, paintEnemyBeam, 14},
    {"l4_yb_5.png", 60, 200, paintEnemyBeam, 15}, {"l4_yb_6.png", 60, 200, paintEnemyBeam, 16},
};

// Exhaust flames, four flicker frames.
constexpr FrameSpec JET_FRAMES[] = {
    {"jet_1.png", 40, 90, paintJetFlame, 11},
    {"jet_2.png", 40, 90, paintJetFlame, 12},
    {"jet_3.png", 40, 90, paintJetFlame, 13},
    {"jet_4.png", 40, 90, paintJetFlame, 14},
};

// The engine spark under the plane, two frames of 0.05 s.
constexpr FrameSpec POT_FRAMES[] = {
    {"pot_1.png", 40, 40, paintPotSpark, 1},
    {"pot_2.png", 40, 40, paintPotSpark, 2},
};

// Shield bubble 1, eight frames of 0.1 s.
constexpr FrameSpec SHIELD1_FRAMES[] = {
    {"pt1_1.png", 96, 96, paintShieldBubble, 11}, {"pt1_2.png", 96, 96, paintShieldBubble, 12},
    {"pt1_3.png", 96, 96, paintShieldBubble, 13}, {"pt1_4.png", 96, 96, paintShieldBubble, 14},
    {"pt1_5.png", 96, 96, paintShieldBubble, 15}, {"pt1_6.png", 96, 96, paintShieldBubble, 16},
    {"pt1_7.png", 96, 96, paintShieldBubble, 17}, {"pt1_8.png", 96, 96, paintShieldBubble, 18},
};

// Shield bubble 2, eight frames of 0.1 s.
constexpr FrameSpec SHIELD2_FRAMES[] = {
    {"pt2_1.png", 96, 96, paintShieldBubble, 21}, {"pt2_2.png", 96, 96, paintShieldBubble, 22},
    {"pt2_3.png", 96, 96, paintShieldBubble, 23}, {"pt2_4.png", 96, 96, paintShieldBubble, 24},
    {"pt2_5.png", 96, 96, paintShieldBubble, 25}, {"pt2_6.png", 96, 96, paintShieldBubble, 26},
    {"pt2_7.png", 96, 96, paintShieldBubble, 27}, {"pt2_8.png", 96, 96, paintShieldBubble, 28},
};

// Shield bubble 3, eight frames of 0.1 s.
constexpr FrameSpec SHIELD3_FRAMES[] = {
    {"pt3_1.png", 96, 96, paintShieldBubble, 31}, {"pt3_2.png", 96, 96, paintShieldBubble, 32},
    {"pt3_3.png", 96, 96, paintShieldBubble, 33}, {"pt3_4.png", 96, 96, paintShieldBubble, 34},
    {"pt3_5.png", 96, 96, paintShieldBubble, 35}, {"pt3_6.png", 96, 96, paintShieldBubble, 36},
    {"pt3_7.png", 96, 96, paintShieldBubble, 37}, {"pt3_8.png", 96, 96, paintShieldBubble, 38},
};

// The player's planes and wingmen as frames, for the screens that show them from an atlas.
constexpr FrameSpec PLANE_FRAMES[] = {
    {"plane1.png", 220, 220, paintPlayerPlane, 1}, {"plane2.png", 220, 220, paintPlayerPlane, 2},
    {"plane3.png", 220, 220, paintPlayerPlane, 3}, {"plane4.png", 220, 220, paintPlayerPlane, 4},
    {"wing1.png", 100, 100, paintWingman, 1},      {"wing2.png", 100, 100, paintWingman, 2},
    {"wing3.png", 100, 100, paintWingman, 3},
};

// Explosion, six frames of 0.1 s.
constexpr FrameSpec BURN_FRAMES[] = {
    {"burn1.png", 96, 96, paintExplosion, 1, BURN_DENSITY},
    {"burn2.png", 96, 96, paintExplosion, 2, BURN_DENSITY},
    {"burn3.png", 96, 96, paintExplosion, 3, BURN_DENSITY},
    {"burn4.png", 96, 96, paintExplosion, 4, BURN_DENSITY},
    {"burn5.png", 96, 96, paintExplosion, 5, BURN_DENSITY},
    {"burn6.png", 96, 96, paintExplosion, 6, BURN_DENSITY},
};

// Bullet hit spark, five frames of 0.025 s.
constexpr FrameSpec HIT_FRAMES[] = {
    {"hit1.png", 48, 48, paintHitSpark, 1}, {"hit2.png", 48, 48, paintHitSpark, 2},
    {"hit3.png", 48, 48, paintHitSpark, 3}, {"hit4.png", 48, 48, paintHitSpark, 4},
    {"hit5.png", 48, 48, paintHitSpark, 5},
};

// The bomb's flash, 21 frames of 0.1 s, shown at scale 6.
constexpr FrameSpec BB_ANIM_FRAMES[] = {
    {"bb2_1.png", 128, 128, paintBombFlash, 1, BOMB_DENSITY},
    {"bb2_2.png", 128, 128, paintBombFlash, 2, BOMB_DENSITY},
    {"bb2_3.png", 128, 128, paintBombFlash, 3, BOMB_DENSITY},
    {"bb2_4.png", 128, 128, paintBombFlash, 4, BOMB_DENSITY},
    {"bb2_5.png", 128, 128, paintBombFlash, 5, BOMB_DENSITY},
    {"bb2_6.png", 128, 128, paintBombFlash, 6, BOMB_DENSITY},
    {"bb2_7.png", 128, 128, paintBombFlash, 7, BOMB_DENSITY},
    {"bb2_8.png", 128, 128, paintBombFlash, 8, BOMB_DENSITY},
    {"bb2_9.png", 128, 128, paintBombFlash, 9, BOMB_DENSITY},
    {"bb2_10.png", 128, 128, paintBombFlash, 10, BOMB_DENSITY},
    {"bb2_11.png", 128, 128, paintBombFlash, 11, BOMB_DENSITY},
    {"bb2_12.png", 128, 128, paintBombFlash, 12, BOMB_DENSITY},
    {"bb2_13.png", 128, 128, paintBombFlash, 13, BOMB_DENSITY},
    {"bb2_14.png", 128, 128, paintBombFlash, 14, BOMB_DENSITY},
    {"bb2_15.png", 128, 128, paintBombFlash, 15, BOMB_DENSITY},
    {"bb2_16.png", 128, 128, paintBombFlash, 16, BOMB_DENSITY},
    {"bb2_17.png", 128, 128, paintBombFlash, 17, BOMB_DENSITY},
    {"bb2_18.png", 128, 128, paintBombFlash, 18, BOMB_DENSITY},
    {"bb2_19.png", 128, 128, paintBombFlash, 19, BOMB_DENSITY},
    {"bb2_20.png", 128, 128, paintBombFlash, 20, BOMB_DENSITY},
    {"bb2_21.png", 128, 128, paintBombFlash, 21, BOMB_DENSITY},
};

// Win and lose banners.
constexpr FrameSpec GAME_OVER_FRAMES[] = {
    {"game_over_win_text1.png", 200, 72, paintGameOver, GO_WIN_TEXT1},
    {"game_over_win_text2.png", 240, 72, paintGameOver, GO_WIN_TEXT2},
    {"game_over_win_bg.png", 460, 140, paintGameOver, GO_WIN_BG},
    {"game_over_win_light.png", 480, 480, paintGameOver, GO_WIN_LIGHT},
    {"game_over_win_wing.png", 200, 150, paintGameOver, GO_WIN_WING},
    {"game_over_lose_text.png", 400, 80, paintGameOver, GO_LOSE_TEXT},
    {"game_over_lose_bg.png", 460, 140, paintGameOver, GO_LOSE_BG},
    {"game_over_lose_wing.png", 200, 150, paintGameOver, GO_LOSE_WING},
};

// The revive countdown 3, 2, 1.
constexpr FrameSpec NUM_ANIM_FRAMES[] = {
    {"num1.png", 120, 150, paintCountdown, 1},
    {"num2.png", 120, 150, paintCountdown, 2},
    {"num3.png", 120, 150, paintCountdown, 3},
};

// The boss warning: chevrons, hazard bands, the sign and the blinking word.
constexpr FrameSpec WARN_FRAMES[] = {
    {"warning_arrow.png", 30, 40, paintWarning, WARN_ARROW},
    {"warning_e.png", 300, 60, paintWarning, WARN_E},
    {"warning_c.png", 300, 60, paintWarning, WARN_C},
    {"warning_img.png", 160, 140, paintWarning, WARN_IMG},
    {"warning_white.png", 380, 130, paintWarning, WARN_WHITE},
    {"warning_black.png", 380, 130, paintWarning, WARN_BLACK},
};

// Pickups (stars six frames, items four, the ring round items) and the floating word labels.
constexpr FrameSpec REWARD_FRAMES[] = {
    {"green1.png", 40, 40, paintPickup, 11},
    {"green2.png", 40, 40, paintPickup, 12},
    {"green3.png", 40, 40, paintPickup, 13},
    {"green4.png", 40, 40, paintPickup, 14},
    {"green5.png", 40, 40, paintPickup, 15},
    {"green6.png", 40, 40, paintPickup, 16},
    {"blue1.png", 40, 40, paintPickup, 21},
    {"blue2.png", 40, 40, paintPickup, 22},
    {"blue3.png", 40, 40, paintPickup, 23},
    {"blue4.png", 40, 40, paintPickup, 24},
    {"blue5.png", 40, 40, paintPickup, 25},
    {"blue6.png", 40, 40, paintPickup, 26},
    {"purple1.png", 40, 40, paintPickup, 31},
    {"purple2.png", 40, 40, paintPickup, 32},
    {"purple3.png", 40, 40, paintPickup, 33},
    {"purple4.png", 40, 40, paintPickup, 34},
    {"purple5.png", 40, 40, paintPickup, 35},
    {"purple6.png", 40, 40, paintPickup, 36},
    {"upgrade201.png", 64, 64, paintPickup, 41},
    {"upgrade202.png", 64, 64, paintPickup, 42},
    {"upgrade203.png", 64, 64, paintPickup, 43},
    {"upgrade204.png", 64, 64, paintPickup, 44},
    {"upgrade301.png", 64, 64, paintPickup, 51},
    {"upgrade302.png", 64, 64, paintPickup, 52},
    {"upgrade303.png", 64, 64, paintPickup, 53},
    {"upgrade304.png", 64, 64, paintPickup, 54},
    {"protect1.png", 64, 64, paintPickup, 61},
    {"protect2.png", 64, 64, paintPickup, 62},
    {"protect3.png", 64, 64, paintPickup, 63},
    {"protect4.png", 64, 64, paintPickup, 64},
    {"hp1.png", 64, 64, paintPickup, 71},
    {"hp2.png", 64, 64, paintPickup, 72},
    {"hp3.png", 64, 64, paintPickup, 73},
    {"hp4.png", 64, 64, paintPickup, 74},
    {"circle.png", 80, 80, paintPickup, 80},
    {"baozou.png", 300, 70, paintWordLabel, WORD_POWERFUL},
    {"zhuangbeishengji.png", 300, 70, paintWordLabel, WORD_LEVEL_UP},
    {"shengminghuifu.png", 300, 70, paintWordLabel, WORD_HP},
    {"hudun.png", 300, 70, paintWordLabel, WORD_SHIELD},
    {"xingkonghedan.png", 300, 70, paintWordLabel, WORD_BOMB},
    {"chaojihudu.png", 300, 70, paintWordLabel, WORD_SUPER_SHIELD},
};

// Scene 1: its middle and front layers, drawn at scale 2.
constexpr FrameSpec SCENE1_FRAMES[] = {
    {"mg_1.png", 320, 570, paintSceneLayer, 111}, {"fg_1.png", 200, 140, paintSceneLayer, 121},
    {"fg_2.png", 200, 140, paintSceneLayer, 122}, {"fg_3.png", 200, 140, paintSceneLayer, 123},
    {"fg_4.png", 200, 140, paintSceneLayer, 124},
};

// Scene 2: its middle and front layers, drawn at scale 2.
constexpr FrameSpec SCENE2_FRAMES[] = {
    {"mg_1.png", 320, 570, paintSceneLayer, 211},
    {"fg_1.png", 320, 570, paintSceneLayer, 221},
};

// Scene 3: its middle and front layers, drawn at scale 2.
constexpr FrameSpec SCENE3_FRAMES[] = {
    {"mg_1.png", 200, 200, paintSceneLayer, 311},
    {"mg_2.png", 200, 200, paintSceneLayer, 312},
    {"fg_1.png", 220, 150, paintSceneLayer, 321},
    {"fg_2.png", 220, 150, paintSceneLayer, 322},
};

// Scene 4: its middle and front layers, drawn at scale 2.
constexpr FrameSpec SCENE4_FRAMES[] = {
    {"mg_1.png", 200, 200, paintSceneLayer, 411},
    {"mg_2.png", 200, 200, paintSceneLayer, 412},
};

// Scene 5: its middle and front layers, drawn at scale 2.
constexpr FrameSpec SCENE5_FRAMES[] = {
    {"mg_1.png", 200, 200, paintSceneLayer, 511},
    {"mg_2.png", 200, 200, paintSceneLayer, 512},
};

// Scene 6: its middle and front layers, drawn at scale 2.
constexpr FrameSpec SCENE6_FRAMES[] = {
    {"mg_1.png", 320, 570, paintSceneLayer, 611},
    {"fg_1.png", 320, 570, paintSceneLayer, 621},
};

// Scene 7: its middle and front layers, drawn at scale 2.
constexpr FrameSpec SCENE7_FRAMES[] = {
    {"mg_1.png", 320, 570, paintSceneLayer, 711},
    {"fg_1.png", 320, 570, paintSceneLayer, 721},
};

// The world map's decor: planet, stars, galaxy, asteroid, cluster, nebula.
constexpr FrameSpec WORLD_FRAMES[] = {
    {"earth.png", 260, 260, paintWorldDecor, DECOR_EARTH},
    {"proStar.png", 120, 120, paintWorldDecor, DECOR_PRO_STAR},
    {"haha.png", 220, 220, paintWorldDecor, DECOR_GALAXY},
    {"bigStone.png", 140, 110, paintWorldDecor, DECOR_BIG_STONE},
    {"smallStar.png", 60, 60, paintWorldDecor, DECOR_SMALL_STAR},
    {"star2.png", 160, 160, paintWorldDecor, DECOR_CLUSTER},
    {"xingyun.png", 300, 200, paintWorldDecor, DECOR_NEBULA},
};

// The map's twinkling star, ten frames named "star" 3, 7, ... 39.
constexpr FrameSpec WORLD_STAR_FRAMES[] = {
    {"star3.png", 48, 48, paintWorldTwinkle, 1},  {"star7.png", 48, 48, paintWorldTwinkle, 2},
    {"star11.png", 48, 48, paintWorldTwinkle, 3}, {"star15.png", 48, 48, paintWorldTwinkle, 4},
    {"star19.png", 48, 48, paintWorldTwinkle, 5}, {"star23.png", 48, 48, paintWorldTwinkle, 6},
    {"star27.png", 48, 48, paintWorldTwinkle, 7}, {"star31.png", 48, 48, paintWorldTwinkle, 8},
    {"star35.png", 48, 48, paintWorldTwinkle, 9}, {"star39.png", 48, 48, paintWorldTwinkle, 10},
};

// The map's comet, ten frames.
constexpr FrameSpec FIRE_BALL_FRAMES[] = {
    {"fireBall (1).png", 60, 120, paintFireBall, 1, FIRE_BALL_DENSITY},
    {"fireBall (2).png", 60, 120, paintFireBall, 2, FIRE_BALL_DENSITY},
    {"fireBall (3).png", 60, 120, paintFireBall, 3, FIRE_BALL_DENSITY},
    {"fireBall (4).png", 60, 120, paintFireBall, 4, FIRE_BALL_DENSITY},
    {"fireBall (5).png", 60, 120, paintFireBall, 5, FIRE_BALL_DENSITY},
    {"fireBall (6).png", 60, 120, paintFireBall, 6, FIRE_BALL_DENSITY},
    {"fireBall (7).png", 60, 120, paintFireBall, 7, FIRE_BALL_DENSITY},
    {"fireBall (8).png", 60, 120, paintFireBall, 8, FIRE_BALL_DENSITY},
    {"fireBall (9).png", 60, 120, paintFireBall, 9, FIRE_BALL_DENSITY},
    {"fireBall (10).png", 60, 120, paintFireBall, 10, FIRE_BALL_DENSITY},
};

// The current level's glow, fifteen frames, and the unlock burst, near-white for the map's tint.
constexpr FrameSpec ITEM_ANIMAT_FRAMES[] = {
    {"item_select1.png", 150, 150, paintNodeGlow, 1},   {"item_select2.png", 150, 150, paintNodeGlow, 2},
    {"item_select3.png", 150, 150, paintNodeGlow, 3},   {"item_select4.png", 150, 150, paintNodeGlow, 4},
    {"item_select5.png", 150, 150, paintNodeGlow, 5},   {"item_select6.png", 150, 150, paintNodeGlow, 6},
    {"item_select7.png", 150, 150, paintNodeGlow, 7},   {"item_select8.png", 150, 150, paintNodeGlow, 8},
    {"item_select9.png", 150, 150, paintNodeGlow, 9},   {"item_select10.png", 150, 150, paintNodeGlow, 10},
    {"item_select11.png", 150, 150, paintNodeGlow, 11}, {"item_select12.png", 150, 150, paintNodeGlow, 12},
    {"item_select13.png", 150, 150, paintNodeGlow, 13}, {"item_select14.png", 150, 150, paintNodeGlow, 14},
    {"item_select15.png", 150, 150, paintNodeGlow, 15},
    // The burst over a level as it unlocks, six frames.
    {"item_start1.png", 150, 150, paintUnlockBurst, 1}, {"item_start2.png", 150, 150, paintUnlockBurst, 2},
    {"item_start3.png", 150, 150, paintUnlockBurst, 3}, {"item_start4.png", 150, 150, paintUnlockBurst, 4},
    {"item_start5.png", 150, 150, paintUnlockBurst, 5}, {"item_start6.png", 150, 150, paintUnlockBurst, 6},
};

// A glow loop kept for item pictures.
constexpr FrameSpec ITEM_ANIM_FRAMES[] = {
    {"item_anim_1.png", 150, 150, paintNodeGlow, 2},  {"item_anim_2.png", 150, 150, paintNodeGlow, 4},
    {"item_anim_3.png", 150, 150, paintNodeGlow, 6},  {"item_anim_4.png", 150, 150, paintNodeGlow, 8},
    {"item_anim_5.png", 150, 150, paintNodeGlow, 10}, {"item_anim_6.png", 150, 150, paintNodeGlow, 12},
};

// The strengthen and advance burst "Animation1", nine frames.
constexpr FrameSpec CON_EFFECT_FRAMES[] = {
    {"CE_0001.png", 200, 200, paintConsolidateBurst, 1}, {"CE_0002.png", 200, 200, paintConsolidateBurst, 2},
    {"CE_0003.png", 200, 200, paintConsolidateBurst, 3}, {"CE_0004.png", 200, 200, paintConsolidateBurst, 4},
    {"CE_0005.png", 200, 200, paintConsolidateBurst, 5}, {"CE_0006.png", 200, 200, paintConsolidateBurst, 6},
    {"CE_0007.png", 200, 200, paintConsolidateBurst, 7}, {"CE_0008.png", 200, 200, paintConsolidateBurst, 8},
    {"CE_0009.png", 200, 200, paintConsolidateBurst, 9},
};

// The lottery's door scanners, their light and the wormhole (ten frames).
constexpr FrameSpec LOTTERY_UI_FRAMES[] = {
    {"lottery_ui_tansuoleft.png", 130, 180, paintLotteryDoorLight, 1},
    {"lottery_ui_tansuoright.png", 130, 180, paintLotteryDoorLight, 2},
    {"lottery_ui_light1.png", 220, 260, paintLotteryDoorLight, 3},
    {"lottery_ui_wormhole1.png", 128, 128, paintWormhole, 1, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole2.png", 128, 128, paintWormhole, 2, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole3.png", 128, 128, paintWormhole, 3, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole4.png", 128, 128, paintWormhole, 4, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole5.png", 128, 128, paintWormhole, 5, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole6.png", 128, 128, paintWormhole, 6, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole7.png", 128, 128, paintWormhole, 7, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole8.png", 128, 128, paintWormhole, 8, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole9.png", 128, 128, paintWormhole, 9, WORMHOLE_DENSITY},
    {"lottery_ui_wormhole10.png", 128, 128, paintWormhole, 10, WORMHOLE_DENSITY},
};

// The plane showcase: hangar backdrop, pedestal, spotlight.
constexpr FrameSpec SHOWCASE_FRAMES[] = {
    {"zhanji_bg.png", 600, 420, paintShowcase, 1},
    {"zhanji_pedestal.png", 400, 120, paintShowcase, 2},
    {"zhanji_light.png", 300, 400, paintShowcase, 3},
};

// Boss 1's parts for its armature.
constexpr FrameSpec BOSS1_FRAMES[] = {
    {"b1_hull.png", 300, 360, paintBossHull, 1},         {"b1_wing.png", 200, 200, paintBossWing, 1},
    {"b1_core.png", 110, 110, paintBossCore, 10},        {"b1_core_hot.png", 110, 110, paintBossCore, 11},
    {"b1_engine.png", 60, 90, paintBossEngine, 1},       {"b1_turret_1.png", 64, 100, paintBossTurret, 11},
    {"b1_turret_2.png", 64, 100, paintBossTurret, 12},   {"b1_turret_3.png", 64, 100, paintBossTurret, 13},
    {"b1_turret_4.png", 64, 100, paintBossTurret, 14},   {"b1_turret_5.png", 64, 100, paintBossTurret, 15},
    {"b1_wreck.png", 64, 100, paintBossTurret, 19},      {"b1_plate.png", 56, 48, paintBossPlate, 10},
    {"b1_plate_broken.png", 56, 48, paintBossPlate, 11},
};

// Boss 2's parts for its armature.
constexpr FrameSpec BOSS2_FRAMES[] = {
    {"b2_hull.png", 340, 340, paintBossHull, 2},         {"b2_wing.png", 220, 180, paintBossWing, 2},
    {"b2_core.png", 110, 110, paintBossCore, 20},        {"b2_core_hot.png", 110, 110, paintBossCore, 21},
    {"b2_engine.png", 60, 90, paintBossEngine, 2},       {"b2_turret_1.png", 64, 100, paintBossTurret, 21},
    {"b2_turret_2.png", 64, 100, paintBossTurret, 22},   {"b2_turret_3.png", 64, 100, paintBossTurret, 23},
    {"b2_turret_4.png", 64, 100, paintBossTurret, 24},   {"b2_turret_5.png", 64, 100, paintBossTurret, 25},
    {"b2_wreck.png", 64, 100, paintBossTurret, 29},      {"b2_plate.png", 56, 48, paintBossPlate, 20},
    {"b2_plate_broken.png", 56, 48, paintBossPlate, 21},
};

// Boss 3's parts for its armature.
constexpr FrameSpec BOSS3_FRAMES[] = {
    {"b3_hull.png", 320, 380, paintBossHull, 3},         {"b3_wing.png", 180, 240, paintBossWing, 3},
    {"b3_core.png", 110, 110, paintBossCore, 30},        {"b3_core_hot.png", 110, 110, paintBossCore, 31},
    {"b3_engine.png", 60, 90, paintBossEngine, 3},       {"b3_turret_1.png", 64, 100, paintBossTurret, 31},
    {"b3_turret_2.png", 64, 100, paintBossTurret, 32},   {"b3_turret_3.png", 64, 100, paintBossTurret, 33},
    {"b3_turret_4.png", 64, 100, paintBossTurret, 34},   {"b3_turret_5.png", 64, 100, paintBossTurret, 35},
    {"b3_wreck.png", 64, 100, paintBossTurret, 39},      {"b3_plate.png", 56, 48, paintBossPlate, 30},
    {"b3_plate_broken.png", 56, 48, paintBossPlate, 31},
};

// Boss 4's parts for its armature.
constexpr FrameSpec BOSS4_FRAMES[] = {
    {"b4_hull.png", 300, 420, paintBossHull, 4},         {"b4_wing.png", 220, 260, paintBossWing, 4},
    {"b4_core.png", 110, 110, paintBossCore, 40},        {"b4_core_hot.png", 110, 110, paintBossCore, 41},
    {"b4_engine.png", 60, 90, paintBossEngine, 4},       {"b4_turret_1.png", 64, 100, paintBossTurret, 41},
    {"b4_turret_2.png", 64, 100, paintBossTurret, 42},   {"b4_turret_3.png", 64, 100, paintBossTurret, 43},
    {"b4_turret_4.png", 64, 100, paintBossTurret, 44},   {"b4_turret_5.png", 64, 100, paintBossTurret, 45},
    {"b4_wreck.png", 64, 100, paintBossTurret, 49},      {"b4_plate.png", 56, 48, paintBossPlate, 40},
    {"b4_plate_broken.png", 56, 48, paintBossPlate, 41},
};

// Boss 5's parts for its armature.
constexpr FrameSpec BOSS5_FRAMES[] = {
    {"b5_hull.png", 360, 400, paintBossHull, 5},         {"b5_wing.png", 200, 260, paintBossWing, 5},
    {"b5_core.png", 110, 110, paintBossCore, 50},        {"b5_core_hot.png", 110, 110, paintBossCore, 51},
    {"b5_engine.png", 60, 90, paintBossEngine, 5},       {"b5_turret_1.png", 64, 100, paintBossTurret, 51},
    {"b5_turret_2.png", 64, 100, paintBossTurret, 52},   {"b5_turret_3.png", 64, 100, paintBossTurret, 53},
    {"b5_turret_4.png", 64, 100, paintBossTurret, 54},   {"b5_turret_5.png", 64, 100, paintBossTurret, 55},
    {"b5_wreck.png", 64, 100, paintBossTurret, 59},      {"b5_plate.png", 56, 48, paintBossPlate, 50},
    {"b5_plate_broken.png", 56, 48, paintBossPlate, 51},
};

// The loading animation's pieces.
constexpr FrameSpec LOADING_FRAMES[] = {
    {"loading_ring.png", 260, 260, paintLoadingPart, LOAD_RING},
    {"loading_plane.png", 140, 140, paintLoadingPart, LOAD_PLANE},
    {"loading_glow.png", 320, 320, paintLoadingPart, LOAD_GLOW},
    {"loading_text.png", 300, 60, paintLoadingPart, LOAD_TEXT},
    {"loading_dot.png", 24, 24, paintLoadingPart, LOAD_DOT},
};

// One row per atlas: plist path, texture path, and a frame array that becomes a span with its
// length taken from the array. The plist stores only the texture's file name, so both paths of a
// row share a folder. Frame names need to differ only within an atlas; "mg_1.png" occurs in all
// seven scene atlases. An array may serve several rows, as PLANE_FRAMES serves three, and is then
// drawn and written once for each. The paths must differ between rows, or a later file would
// replace an earlier one.
constexpr AtlasSpec ATLAS_TABLE[] = {
    {"res/player/bullet.plist", "res/player/bullet.png", BULLET_FRAMES},
    {"res/prop/prop.plist", "res/prop/prop.png", PROP_FRAMES},
    {"res/animation/TouchEffect.plist", "res/animation/TouchEffect.png", TOUCH_EFFECT_FRAMES},
    {"res/cui/newui/qitatishi.plist", "res/cui/newui/qitatishi.png", QITATISHI_FRAMES},
    {"res/cui/newui/tongyong.plist", "res/cui/newui/tongyong.png", TONGYONG_FRAMES},
    {"res/cui/newui/zhujiemian.plist", "res/cui/newui/zhujiemian.png", ZHUJIEMIAN_FRAMES},
    {"res/cui/newui/qitauijiemian.plist", "res/cui/newui/qitauijiemian.png", QITAUIJIEMIAN_FRAMES},
    {"res/animation/ui_animate.plist", "res/animation/ui_animate.png", UI_ANIMATE_FRAMES},
    {"res/guide/guideRes.plist", "res/guide/guideRes.png", GUIDE_FRAMES},
    {"res/cui/newui/zhuye1/NewUi0.plist", "res/cui/newui/zhuye1/NewUi0.png", NEW_UI_FRAMES},
    {"res/cui/newui/zhuye1/AirUi0.plist", "res/cui/newui/zhuye1/AirUi0.png", AIR_UI_FRAMES},
    {"res/enemy/plane.plist", "res/enemy/plane.png", ENEMY_PLANE_FRAMES},
    {"res/enemy/bullet.plist", "res/enemy/bullet.png", ENEMY_BULLET_FRAMES},
    {"res/enemy/laser/e_laser.plist", "res/enemy/laser/e_laser.png", ENEMY_LASER_FRAMES},
    {"res/jet/jet.plist", "res/jet/jet.png", JET_FRAMES},
    {"res/animation/pot.plist", "res/animation/pot.png", POT_FRAMES},
    {"res/animation/pt1.plist", "res/animation/pt1.png", SHIELD1_FRAMES},
    {"res/animation/pt2.plist", "res/animation/pt2.png", SHIELD2_FRAMES},
    {"res/animation/pt3.plist", "res/animation/pt3.png", SHIELD3_FRAMES},
    {"res/plane.plist", "res/plane.png", PLANE_FRAMES},
    {"res/player/plane.plist", "res/player/plane.png", PLANE_FRAMES},
    {"res/player/plane0.plist", "res/player/plane0.png", PLANE_FRAMES},
    {"res/animation/burn.plist", "res/animation/burn.png", BURN_FRAMES},
    {"res/animation/hit.plist", "res/animation/hit.png", HIT_FRAMES},
    {"res/animation/bb_anim.plist", "res/animation/bb_anim.png", BB_ANIM_FRAMES},
    {"res/animation/game_over.plist", "res/animation/game_over.png", GAME_OVER_FRAMES},
    {"res/animation/num_anim.plist", "res/animation/num_anim.png", NUM_ANIM_FRAMES},
    {"res/animation/warn.plist", "res/animation/warn.png", WARN_FRAMES},
    {"res/reward/reward.plist", "res/reward/reward.png", REWARD_FRAMES},
    {"res/scenes/fg1.plist", "res/scenes/fg1.png", SCENE1_FRAMES},
    {"res/scenes/fg2.plist", "res/scenes/fg2.png", SCENE2_FRAMES},
    {"res/scenes/fg3.plist", "res/scenes/fg3.png", SCENE3_FRAMES},
    {"res/scenes/fg4.plist", "res/scenes/fg4.png", SCENE4_FRAMES},
    {"res/scenes/fg5.plist", "res/scenes/fg5.png", SCENE5_FRAMES},
    {"res/scenes/fg6.plist", "res/scenes/fg6.png", SCENE6_FRAMES},
    {"res/scenes/fg7.plist", "res/scenes/fg7.png", SCENE7_FRAMES},
    {"res/world/world.plist", "res/world/world.png", WORLD_FRAMES},
    {"res/animation/world_star.plist", "res/animation/world_star.png", WORLD_STAR_FRAMES},
    {"res/animation/fireBall.plist", "res/animation/fireBall.png", FIRE_BALL_FRAMES},
    {"res/animation/item_animat.plist", "res/animation/item_animat.png", ITEM_ANIMAT_FRAMES},
    {"res/animation/item_anim.plist", "res/animation/item_anim.png", ITEM_ANIM_FRAMES},
    {"res/animation/ConsolidateEffect.plist", "res/animation/ConsolidateEffect.png", CON_EFFECT_FRAMES},
    {"res/animation/lotteryUI.plist", "res/animation/lotteryUI.png", LOTTERY_UI_FRAMES},
    {"res/player/showzhanji.plist", "res/player/showzhanji.png", SHOWCASE_FRAMES},
    {"res/boss/b10.plist", "res/boss/b10.png", BOSS1_FRAMES},
    {"res/boss/b20.plist", "res/boss/b20.png", BOSS2_FRAMES},
    {"res/boss/b30.plist", "res/boss/b30.png", BOSS3_FRAMES},
    {"res/boss/b40.plist", "res/boss/b40.png", BOSS4_FRAMES},
    {"res/boss/b50.plist", "res/boss/b50.png", BOSS5_FRAMES},
    // The boss atlas pair the constant table names; nothing loads it, so it holds boss 1's parts.
    {"res/boss/b1.plist", "res/boss/b1.png", BOSS1_FRAMES},
    {"res/animation/loading.plist", "res/animation/loading.png", LOADING_FRAMES},
};

// Each row becomes a file of its own through writeImage, at exactly w × h pixels: there is no
// density, packing, trimming or plist here. The encoder is chosen by the format field and not by
// the path, so the two must agree; Png beside a ".jpg" path would put PNG data under that name.
// JPEG has no alpha channel, so a picture that needs transparency has to be Png. Some painters
// serve both tables, for example paintPlayerPlane with variants 1 to 4, so a change to one of them
// alters the single files and the atlas frames alike.
constexpr ImageSpec IMAGE_TABLE[] = {
    {"res/bg/splashBG2.jpg", 640, 1140, paintSplashSky, 0, ImageFormat::Jpeg},
    {"res/bg/bgUI.jpg", 640, 1140, paintHomeBackground, 0, ImageFormat::Jpeg},
    {"res/bg/splashTitle.png", 560, 260, paintTitleLogo, 0, ImageFormat::Png},
    {"res/bg/splashStart.png", 360, 70, paintStartPrompt, 0, ImageFormat::Png},
    // The toast box, stretched by its centre (10, 0, 10 × 70).
    {"res/cui/newui/gongyongtishixiao.png", 101, 91, paintToastBox, 0, ImageFormat::Png},
    // The tutorial's guide character and the coin exchange's goods picture.
    {"res/guide/npc.png", 260, 320, paintGuidePilot, 0, ImageFormat::Png},
    {"res/jinbi.png", 120, 110, paintCoinPile, 0, ImageFormat::Png},
    // Battle: enemies x1..x11 as files, hp bars, the player's plane parts, scene tiles, beam strips.
    {"res/enemy/newplane/1.png", 110, 110, paintEnemyPlane, 1, ImageFormat::Png},
    {"res/enemy/newplane/2.png", 120, 110, paintEnemyPlane, 2, ImageFormat::Png},
    {"res/enemy/newplane/3.png", 110, 110, paintEnemyPlane, 3, ImageFormat::Png},
    {"res/enemy/newplane/4.png", 96, 118, paintEnemyPlane, 4, ImageFormat::Png},
    {"res/enemy/newplane/5.png", 96, 118, paintEnemyPlane, 5, ImageFormat::Png},
    {"res/enemy/newplane/6.png", 120, 120, paintEnemyPlane, 6, ImageFormat::Png},
    {"res/enemy/newplane/7.png", 130, 104, paintEnemyPlane, 7, ImageFormat::Png},
    {"res/enemy/newplane/8.png", 130, 104, paintEnemyPlane, 8, ImageFormat::Png},
    {"res/enemy/newplane/9.png", 180, 170, paintEnemyPlane, 9, ImageFormat::Png},
    {"res/enemy/newplane/10.png", 160, 150, paintEnemyPlane, 10, ImageFormat::Png},
    {"res/enemy/newplane/11.png", 150, 150, paintEnemyPlane, 11, ImageFormat::Png},
    {"res/enemy/hpBar/hpBar0.png", HP_BAR_CANVAS_W, HP_BAR_CANVAS_H, paintEnemyHpBar, HP_BAR_BOTH,
     ImageFormat::Png},
    {"res/player/plane1.png", 220, 220, paintPlayerPlane, 1, ImageFormat::Png},
    {"res/player/plane2.png", 220, 220, paintPlayerPlane, 2, ImageFormat::Png},
    {"res/player/plane3.png", 220, 220, paintPlayerPlane, 3, ImageFormat::Png},
    {"res/player/plane4.png", 220, 220, paintPlayerPlane, 4, ImageFormat::Png},
    {"res/player/wings/1.png", 100, 100, paintWingman, 1, ImageFormat::Png},
    {"res/player/wings/2.png", 100, 100, paintWingman, 2, ImageFormat::Png},
    {"res/player/wings/3.png", 100, 100, paintWingman, 3, ImageFormat::Png},
    {"res/player/gunpoints/1.png", 40, 40, paintGunPoint, 1, ImageFormat::Png},
    {"res/player/gunpoints/2.png", 40, 40, paintGunPoint, 2, ImageFormat::Png},
    {"res/player/gunpoints/3.png", 40, 40, paintGunPoint, 3, ImageFormat::Png},
    {"res/player/gunpoints/4.png", 40, 40, paintGunPoint, 4, ImageFormat::Png},
    {"res/player/bottom/p_bottom1.png", 200, 200, paintPlaneGlow, 1, ImageFormat::Png},
    {"res/player/bottom/p_bottom2.png", 200, 200, paintPlaneGlow, 2, ImageFormat::Png},
    {"res/player/bottom/p_bottom3.png", 200, 200, paintPlaneGlow, 3, ImageFormat::Png},
    {"res/player/bottom/p_bottom4.png", 200, 200, paintPlaneGlow, 4, ImageFormat::Png},
    {"res/player/bottom/p_bottom5.png", 200, 200, paintPlaneGlow, 5, ImageFormat::Png},
    {"res/player/jets/1.png", 50, 100, paintJetFlame, 0, ImageFormat::Png},
    {"res/player/jets/blue.png", 40, 80, paintJetFlame, 1, ImageFormat::Png},
    {"res/player/jets/purple.png", 40, 80, paintJetFlame, 2, ImageFormat::Png},
    {"res/scenes/bg1.jpg", 640, 1140, paintSceneBack, 1, ImageFormat::Jpeg},
    {"res/scenes/bg2.jpg", 640, 1140, paintSceneBack, 2, ImageFormat::Jpeg},
    {"res/scenes/bg3.jpg", 640, 1140, paintSceneBack, 3, ImageFormat::Jpeg},
    {"res/scenes/bg4.jpg", 640, 1140, paintSceneBack, 4, ImageFormat::Jpeg},
    {"res/scenes/bg5.jpg", 640, 1140, paintSceneBack, 5, ImageFormat::Jpeg},
    {"res/scenes/bg6.jpg", 640, 1140, paintSceneBack, 6, ImageFormat::Jpeg},
    {"res/scenes/bg7.jpg", 640, 1140, paintSceneBack, 7, ImageFormat::Jpeg},
    {"res/player/laser/l1_1.jpg", 160, 1140, paintPlayerBeam, 11, ImageFormat::Jpeg},
    {"res/player/laser/l1_2.jpg", 160, 1140, paintPlayerBeam, 12, ImageFormat::Jpeg},
    {"res/player/laser/l1_3.jpg", 160, 1140, paintPlayerBeam, 13, ImageFormat::Jpeg},
    {"res/player/laser/l1_4.jpg", 160, 1140, paintPlayerBeam, 14, ImageFormat::Jpeg},
    {"res/player/laser/l2_1.jpg", 160, 1140, paintPlayerBeam, 21, ImageFormat::Jpeg},
    {"res/player/laser/l2_2.jpg", 160, 1140, paintPlayerBeam, 22, ImageFormat::Jpeg},
    {"res/player/laser/l2_3.jpg", 160, 1140, paintPlayerBeam, 23, ImageFormat::Jpeg},
    {"res/player/laser/l2_4.jpg", 160, 1140, paintPlayerBeam, 24, ImageFormat::Jpeg},
    {"res/player/laser/l3_1.jpg", 160, 1140, paintPlayerBeam, 31, ImageFormat::Jpeg},
    {"res/player/laser/l3_2.jpg", 160, 1140, paintPlayerBeam, 32, ImageFormat::Jpeg},
    {"res/player/laser/l3_3.jpg", 160, 1140, paintPlayerBeam, 33, ImageFormat::Jpeg},
    {"res/player/laser/l3_4.jpg", 160, 1140, paintPlayerBeam, 34, ImageFormat::Jpeg},
    {"res/player/laser/l4_1.jpg", 160, 1140, paintPlayerBeam, 41, ImageFormat::Jpeg},
    {"res/player/laser/l4_2.jpg", 160, 1140, paintPlayerBeam, 42, ImageFormat::Jpeg},
    {"res/player/laser/l5_1.jpg", 160, 1140, paintPlayerBeam, 51, ImageFormat::Jpeg},
    {"res/player/laser/l5_2.jpg", 160, 1140, paintPlayerBeam, 52, ImageFormat::Jpeg},
    {"res/player/laser/l6_1.jpg", 160, 1140, paintPlayerBeam, 61, ImageFormat::Jpeg},
    {"res/player/laser/l6_2.jpg", 160, 1140, paintPlayerBeam, 62, ImageFormat::Jpeg},
    {"res/player/laser/l7_1.jpg", 160, 1140, paintPlayerBeam, 71, ImageFormat::Jpeg},
    {"res/player/laser/l7_2.jpg", 160, 1140, paintPlayerBeam, 72, ImageFormat::Jpeg},
    {"res/player/laser/l8_1.jpg", 160, 1140, paintPlayerBeam, 81, ImageFormat::Jpeg},
    {"res/player/laser/l8_2.jpg", 160, 1140, paintPlayerBeam, 82, ImageFormat::Jpeg},
    {"res/player/laser/l8_3.jpg", 160, 1140, paintPlayerBeam, 83, ImageFormat::Jpeg},
    {"res/player/laser/l9_1.jpg", 160, 1140, paintPlayerBeam, 91, ImageFormat::Jpeg},
    {"res/player/laser/l9_2.jpg", 160, 1140, paintPlayerBeam, 92, ImageFormat::Jpeg},
    {"res/player/laser/l9_3.jpg", 160, 1140, paintPlayerBeam, 93, ImageFormat::Jpeg},
    {"res/player/laser/hit1_1.png", 120, 120, paintBeamSpark, 11, ImageFormat::Png},
    {"res/player/laser/hit1_2.png", 120, 120, paintBeamSpark, 12, ImageFormat::Png},
    {"res/player/laser/hit2_1.png", 120, 120, paintBeamSpark, 21, ImageFormat::Png},
    {"res/player/laser/hit2_2.png", 120, 120, paintBeamSpark, 22, ImageFormat::Png},
    {"res/player/laser/hit3_1.png", 120, 120, paintBeamSpark, 31, ImageFormat::Png},
    {"res/player/laser/hit3_2.png", 120, 120, paintBeamSpark, 32, ImageFormat::Png},
    // The world map's backdrop, the maker logo, the task button's particle.
    {"res/bg/worldMap.jpg", 640, 960, paintWorldMap, 0, ImageFormat::Jpeg},
    {"res/bg/kestrelvane.png", 420, 220, paintMakerLogo, 0, ImageFormat::Png},
    {"res/cui/newui/tip_spark.png", 32, 32, paintTipSpark, 0, ImageFormat::Png},
};

} // namespace

// The table itself is private to this file; other code reaches it through this span, which owns
// nothing and points at static storage, so it stays valid for the whole run. Its length comes from
// the array, so a new row needs no count changed elsewhere. A const at namespace scope is internal
// to its file unless it was declared extern before, so the extern declaration has to be seen ahead
// of this definition. Both the table and the span are constant-initialised, so they are ready
// before any dynamic initialiser runs.
const std::span<const AtlasSpec> ATLASES{ATLAS_TABLE};

// Tells whether a picture stands clear of its box, so that featherEdges may fade its outermost
// four pixels. The scaling there is 0 at the rim, then about 0.16, 0.5 and 0.84, and full from the
// fifth pixel on. A wrong true eats into art that must reach its border: a panel would lose its
// outline and a tile would show a gap at the joint. A wrong false leaves a glow cut off in a
// straight line at the box. The three drawing paths, paintFrameAt, drawTrimmed and writeImage, ask
// this same question, so a picture gets the same treatment in an atlas and as a file.
bool floatsFree(PaintFn paint, int variant) {
    // Painters whose pictures may fade at the rim whatever the variant. A painter that is not
    // named here, such as paintPanel, counts as reaching its edges, so a new painter of loose
    // objects has to be added by hand. The fade has a fixed width in pixels, which matters for
    // narrow pictures: "z301.png" is 16 wide, so columns 0 to 3 and 12 to 15 are weakened and only
    // the eight between keep their full strength. Such a painter should keep its solid shapes away
    // from the outer four pixels.
    constexpr PaintFn FREE[] = {paintBullet,      paintEnemyBullet, paintPickup,       paintEnemyPlane,
                                paintPlayerPlane, paintWingman,     paintJetFlame,     paintPotSpark,
                                paintGunPoint,    paintPlaneGlow,   paintExplosion,    paintHitSpark,
                                paintBeamSpark,   paintFireBall,    paintShieldBubble, paintBossEngine,
                                paintBossTurret,  paintBombFlash};
    // Painters are compared by function address, so the answer depends on which function a row
    // names and not on its file name or size. A match returns before the variant is looked at:
    // paintJetFlame gives true for the single pictures 0 to 2 and for the flicker frames 11 to 14
    // alike.
    if (std::find(std::begin(FREE), std::end(FREE), paint) != std::end(FREE)) return true;
    // The digits of a variant mean scene and layer only for paintSceneLayer, so other painters
    // have to leave before they are read. Without this test, an icon button with symbol 31 and hue
    // 1 would carry 311 and pass for a middle layer of scene 3, and its rim would be faded.
    if (paint != paintSceneLayer) return false;
    // Scene layers: the front clouds of scenes 1 and 3 and the rocks, floes and crusts of 3, 4 and 5; the
    // home coast and the full-width tiles of 2, 6 and 7 meet the screen's edges.
    const int scene = variant / 100, layer = (variant / 10) % 10;
    // The hundreds digit is the scene, the tens digit the layer (1 middle, 2 front), and the last
    // digit, which only tells siblings apart, is ignored. So 123 gives scene 1, layer 2 and true;
    // 111 gives scene 1, layer 1 and false; 412 gives scene 4, layer 1 and true; 221 gives scene 2
    // and false. Scenes 2, 6 and 7 match neither half, so no layer is both faded here and extruded
    // through wrapsVertically. A layer that was both would have its cleared edge rows copied into
    // the padding, and the joint would show.
    return (layer == 2 && (scene == 1 || scene == 3)) || (layer == 1 && scene >= 3 && scene <= 5);
}

// Tells writeAtlas which frames need extrudeWrapping after they are painted into the texture. For
// a 320 × 570 tile placed at row fy, the row fy - 1 then receives a copy of the tile's last row,
// fy + 569, and the row fy + 570 a copy of its first. The answer is used only for frames of
// density 1, since a finer frame is trimmed and copied on another path that never asks; a
// scrolling tile therefore has to keep the default density. Frames that give false keep
// transparent padding.
bool wrapsVertically(PaintFn paint, int variant) {
    // The full-height middle and front tiles of scenes 2, 6 and 7 scroll as two copies edge to edge.
    const int scene = variant / 100;
    // Integer division leaves the scene number: 621 / 100 is 6 and gives true, while 311 / 100 is
    // 3 and gives false. The layer digit is not tested because the middle and front tiles of these
    // scenes both scroll. Size is no guide: 111 is 320 × 570 like them, but belongs to scene 1 and
    // gives false. The painter has to match as well, since another painter's variant may fall in
    // the same range without naming a scene. A new scrolling scene must be added here and kept out
    // of the scene tests in floatsFree.
    return paint == paintSceneLayer && (scene == 2 || scene == 6 || scene == 7);
}

// The single pictures, handed out in the same way as ATLASES and just as fixed in length by their
// array. The two lists stay apart because their entries are written by different functions,
// writeAtlas and writeImage. A picture wanted both as an atlas frame and as a file therefore needs
// a row in each table, as "plane1.png" and "res/player/plane1.png" have, and their size and
// variant must be kept equal by hand if the two are to look the same.
const std::span<const ImageSpec> IMAGES{IMAGE_TABLE};

} // namespace artgen
