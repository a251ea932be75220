/*
 * Resolves a catalogue row or an item id to the texts a screen draws. itemIcon first tries the id
 * as equipment and hands that row to equipmentIcon; other ids go through the prop table, where the
 * item class picks the picture source and the kind text. The functions keep no state of their own,
 * so calls may come in any order.
 */
#include "ItemIcon.h"

#include "configofgame.h"
#include "dataProp.h"

ItemIcon equipmentIcon(const EquipmentRow& row) {
    ItemIcon icon;
    icon.qualityFrame = N_EQUIMENT_QUARITY_IMG.at(row.quality);
    switch (row.kind) {
    case KIND_BODY:
        icon.frame = EQUIMENT_PLANE_IMG.at(row.icontype);
        icon.kindText = GAME_TEXT.JITI;
        break;
    case KIND_WEAPON:
        icon.frame = EQUIMENT_WEAPON_IMG.at(row.icontype);
        icon.kindText = GAME_TEXT.FASHEQI;
        break;
    case KIND_WINGMAN:
        icon.frame = EQUIMENT_WINGMAN_IMG.at(row.icontype);
        icon.kindText = GAME_TEXT.FUJI;
        break;
    // Any kind other than the three above is shown as armor, so a new kind needs its own case.
    default:
        icon.frame = EQUIMENT_ARMOR_IMG.at(row.icontype);
        icon.kindText = GAME_TEXT.HUJIA;
        break;
    }
    return icon;
}

std::string resourcePicture(int type, int quality) {
    // The type's picture, drawn once per quality in the colour its name gives ("Orange stone").
    const std::string base = PROPS_MATERIAL_IMG.at(type);
    const std::size_t dot = base.rfind(".png");
    // A quality outside 1 to 5, or a name without ".png", keeps the plain picture; otherwise
    // "stone.png" at quality 3 becomes "stone_3.png".
    if (quality < 1 || quality > 5 || dot == std::string::npos) return base;
    return base.substr(0, dot) + "_" + std::to_string(quality) + ".png";
}

std::optional<ItemIcon> itemIcon(int itemId) {
    if (auto equipmentId = equipmentIdOfItem(itemId)) {
        auto row = dataProp::getPlayerEquip(*equipmentId);
        if (!row) return std::nullopt;
        return equipmentIcon(*row);
    }
    auto row = dataProp::getProp(itemId);
    if (!row) return std::nullopt;
    ItemIcon icon;
    icon.qualityFrame = N_EQUIMENT_QUARITY_IMG.at(row->quality);
    switch (itemClassOf(itemId)) {
    // The two item tables hold each other's family: materials take PROPS_RESOUCE_IMG, resources
    // PROPS_MATERIAL_IMG, on every screen alike.
    case ItemClass::Material:
        // A row without a type takes entry 0.
        icon.frame = PROPS_RESOUCE_IMG.at(row->type.value_or(0));
        icon.kindText = GAME_TEXT.CAILIAO;
        break;
    case ItemClass::Resource:
        icon.frame = resourcePicture(row->type.value_or(0), row->quality);
        icon.kindText = GAME_TEXT.ZIYUAN;
        break;
    case ItemClass::Bomb:
        icon.frame = "anniu.png";
        icon.kindText = GAME_TEXT.ZADN;
        break;
    default:
        icon.frame = "hudunanniu_1.png";
        icon.kindText = GAME_TEXT.HUDN;
        break;
    }
    return icon;
}
