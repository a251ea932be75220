// The catalogue of everything the player can own, and the shop and lottery tables, as copies of their
// rows; also the one id space (ItemId) in which goods, level drops and item cards name things.
#pragma once
#include "TableCheck.h"
#include "datas/EquimentUpConf.h"
#include "datas/Lottery.h"
#include "datas/PEquip.h"
#include "datas/PropConf.h"
#include "datas/RewardConf.h"
#include "datas/ShopConf.h"
#include "datas/UpgradeConf.h"
#include <map>
#include <optional>
#include <vector>

// ItemId ranges: 1-15 advance materials, 16-30 strengthen resources, 31-69 equipment (equipment id
// ItemId - 30), 100 the bomb, 101 the shield.
inline constexpr int ITEM_BOMB = 100;
inline constexpr int ITEM_SHIELD = 101;
inline constexpr int ITEM_EQUIPMENT_OFFSET = 30;

enum class ItemClass { None, Material, Resource, Equipment, Bomb, Shield };
ItemClass itemClassOf(int itemId);
// The equipment id of an equipment ItemId (31-69), else nothing.
std::optional<int> equipmentIdOfItem(int itemId);
// The catalogue quality of an ItemId: its equipment row's for equipment, its PropConf row's otherwise;
// 0 for an id without a row.
int qualityOfItem(int itemId);

namespace dataProp {

// Every accessor hands out a copy; an id without a row gives nothing.
std::optional<EquipmentRow> getPlayerEquip(int equipmentId);
std::optional<PropRow> getProp(int itemId);
std::optional<UpgradeRow> getUpgrade(int level);
std::optional<EquipmentUpRow> getEquimentUp(int equipmentId);
std::optional<ShopRow> getShop(int row);
std::map<int, std::vector<LotteryEntry>> getLottery();
std::vector<QualityOdds> getLottery2();
std::optional<RewardRow> getReward(int id);

// Checks of the catalogue, strengthen, advance, shop and lottery tables; each table is checked on its
// own so that a test can hand in a broken copy.
void checkEquipTable(const std::map<int, EquipmentRow>& table, TableErrors& errors);
void checkPropTable(const std::map<int, PropRow>& table, TableErrors& errors);
void checkUpgradeTable(const std::map<int, UpgradeRow>& table, TableErrors& errors);
void checkAdvanceTable(const std::map<int, EquipmentUpRow>& table, const std::map<int, EquipmentRow>& equip,
                       TableErrors& errors);
void checkShopTable(const std::map<int, ShopRow>& table, TableErrors& errors);
void checkLotteryTables(const std::vector<QualityOdds>& qualities,
                        const std::map<int, std::vector<LotteryEntry>>& pools,
                        const std::map<int, EquipmentRow>& equip, TableErrors& errors);
// All of the above over the game's tables.
void validatePropTables(TableErrors& errors);

} // namespace dataProp
