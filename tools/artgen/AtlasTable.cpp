#include "AtlasTable.h"

#include "BulletArt.h"
#include "PropArt.h"

namespace artgen {

namespace {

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
    {"equip_plane_1.png", 110, 110, paintPlaneIcon, 1},
    {"equip_plane_2.png", 110, 110, paintPlaneIcon, 2},
    {"equip_plane_3.png", 110, 110, paintPlaneIcon, 3},
    {"equip_plane_4.png", 110, 110, paintPlaneIcon, 4},
    {"equip_weapon_1.png", 110, 110, paintWeaponIcon, 1},
    {"equip_weapon_2.png", 110, 110, paintWeaponIcon, 2},
    {"equip_weapon_3.png", 110, 110, paintWeaponIcon, 3},
    {"equip_weapon_4.png", 110, 110, paintWeaponIcon, 4},
    {"equip_wingman_1.png", 110, 110, paintWingmanIcon, 1},
    {"equip_wingman_2.png", 110, 110, paintWingmanIcon, 2},
    {"equip_wingman_3.png", 110, 110, paintWingmanIcon, 3},
    {"equip_wingman_4.png", 110, 110, paintWingmanIcon, 4},
    {"equip_armor_1.png", 110, 110, paintArmorIcon, 1},
    {"equip_armor_2.png", 110, 110, paintArmorIcon, 2},
    {"equip_armor_3.png", 110, 110, paintArmorIcon, 3},
    {"equip_armor_4.png", 110, 110, paintArmorIcon, 4},
    {"prop_material_1.png", 100, 100, paintMaterialIcon, 1},
    {"prop_material_2.png", 100, 100, paintMaterialIcon, 2},
    {"prop_material_3.png", 100, 100, paintMaterialIcon, 3},
    {"prop_resource_1.png", 100, 100, paintResourceIcon, 1},
    {"prop_resource_2.png", 100, 100, paintResourceIcon, 2},
    {"prop_resource_3.png", 100, 100, paintResourceIcon, 3},
    {"anniu.png", 100, 100, paintBombIcon, 0},
    {"dazhao.png", 72, 72, paintBombIcon, 1},
    {"hudunanniu_1.png", 100, 100, paintShieldIcon, 0},
};

constexpr AtlasSpec ATLAS_TABLE[] = {
    {"res/player/bullet.plist", "res/player/bullet.png", BULLET_FRAMES},
    {"res/prop/prop.plist", "res/prop/prop.png", PROP_FRAMES},
};

constexpr ImageSpec IMAGE_TABLE[] = {
    {"res/bg/dummy.png", 4, 4, paintBombIcon, 0, ImageFormat::Png},
};

} // namespace

const std::span<const AtlasSpec> ATLASES{ATLAS_TABLE};
const std::span<const ImageSpec> IMAGES{IMAGE_TABLE};

} // namespace artgen
