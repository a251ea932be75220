/*
 * Links each firing item to what it fires on its five levels, as a constant map filled at static
 * initialization. Two helpers build the rows, bullets() from bullet row ids and beams() from beam
 * ids, and each leaves the other half empty, so the optional that is set tells the kinds apart.
 */
#include "PEquipWeapon.h"
#include <utility>

namespace {

// Arguments run from level 1 to level 5, a plain number for one row or text for several.
EquipWeaponRow bullets(int id, BulletIds l1, BulletIds l2, BulletIds l3, BulletIds l4, BulletIds l5) {
    return EquipWeaponRow{
        id,
        std::array<BulletIds, 5>{std::move(l1), std::move(l2), std::move(l3), std::move(l4), std::move(l5)},
        std::nullopt};
}

// The five levels use consecutive beams, so only the first is passed: 16 gives 16 to 20.
EquipWeaponRow beams(int id, int first) {
    return EquipWeaponRow{id, std::nullopt,
                          std::array<int, 5>{first, first + 1, first + 2, first + 3, first + 4}};
}

using S = std::string;

} // namespace

// Key and first argument repeat the item id and must agree. Beam ids count apart from bullet row
// ids: items 1 and 4 both begin at 1.
const std::map<int, EquipWeaponRow> PEquipWeapon = {
    {1, bullets(1, 1, 2, 3, 4, 5)},
    {2, bullets(2, 6, 7, 8, 9, 10)},
    {3, bullets(3, 11, 12, 13, 14, 15)},
    {4, beams(4, 1)},
    {5, beams(5, 6)},
    {6, beams(6, 11)},
    {7, bullets(7, 16, 17, 18, 19, S("20;21;22;23;24"))},
    {8, bullets(8, 25, 26, 27, 28, S("29;30;31;32;33"))},
    {9, bullets(9, 34, 35, 36, 37, S("38;39;40;41;42"))},
    {10, bullets(10, S("43;44"), S("45;46"), S("47;48"), S("49;50"), S("51;52"))},
    {11, bullets(11, S("53;54"), S("55;56"), S("57;58"), S("59;60"), S("61;62"))},
    {12, bullets(12, S("63;64"), S("65;66"), S("67;68"), S("69;70"), S("71;72"))},
    {13, bullets(13, 73, 74, 75, 76, 77)},
    {14, bullets(14, 78, 79, 80, 81, 82)},
    {15, bullets(15, 83, 84, 85, 86, 87)},
    {16, bullets(16, S("88;89"), S("90;91"), S("92;93"), S("94;95"), S("96;97"))},
    {17, bullets(17, S("98;99"), S("100;101"), S("102;103"), S("104;105"), S("106;107"))},
    {18, bullets(18, S("108;109"), S("110;111"), S("112;113"), S("114;115"), S("116;117"))},
    {19, bullets(19, 118, 119, 120, 121, 122)},
    {20, bullets(20, 123, 124, 125, 126, 127)},
    {21, bullets(21, 128, 129, 130, 131, 132)},
    {22, beams(22, 16)},
    {23, beams(23, 21)},
    {24, beams(24, 26)},
    {25, bullets(25, 133, 134, 135, 136, 137)},
    {26, bullets(26, 138, 139, 140, 141, 142)},
    {27, bullets(27, 143, 144, 145, 146, 147)},
    {37, bullets(37, 148, 149, 150, 151, S("152;153;154;155;156"))},
    {38, bullets(38, 157, 158, 159, 160, S("161;162;163;164;165"))},
    {39, bullets(39, 166, 167, 168, 169, S("170;171;172;173;174"))},
};
