#include "AtlasTable.h"

#include "Backgrounds.h"
#include "BulletArt.h"
#include "CharacterArt.h"
#include "EffectArt.h"
#include "GuideArt.h"
#include "MapArt.h"
#include "PropArt.h"
#include "Symbols.h"
#include "UiArt.h"

namespace artgen {

namespace {

constexpr int icon(Symbol s, int hue) {
    return static_cast<int>(s) * 10 + hue;
}
constexpr int sym(Symbol s) {
    return static_cast<int>(s);
}

// Player bullets. Names are the bullet textures of the weapon tables; "z401" and "z402" animate over 3
// frames.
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
    {"jt45.png", 44, 84, paintBullet, 65},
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
};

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
};

} // namespace

const std::span<const AtlasSpec> ATLASES{ATLAS_TABLE};
const std::span<const ImageSpec> IMAGES{IMAGE_TABLE};

} // namespace artgen
