// The one player record of the game and every change made to it, with the rule of each change for
// saving: to the save file "data5.dat", to the user settings (energy, diamonds, coins), or not at once.
// Getters of parts hand out references into the record; the record is never replaced, so they stay live.
#pragma once
#include "UserRecord.h"
#include <string>
#include <vector>

// The save file's name in the writable folder.
inline constexpr const char* SAVE_FILE_NAME = "data5.dat";
// The user-settings key that stays true until the first run has been set up.
inline constexpr const char* FIRST_IN_KEY = "FirstIn";

// Global save functions, callable from any screen.
// Reads "data5.dat" into the record (repairing what it must), then `readData`; false when the file was
// missing or undecodable and the record started anew.
bool readPlayerDataFromFile();
// Writes the whole record to "data5.dat" through a temporary file; false (after a console line) when the
// write failed, in which case the old file stays.
bool writePlayerData2File();
// Energy, diamonds and coins from the user settings; a key the settings lack keeps the record's value.
void readData();
// Stores energy, diamonds and coins in the user settings and flushes them.
bool saveData();
void flushData(); // saveData, then readData
void flushJson(); // writePlayerData2File, then readData

namespace dataUser {

// The load step: builds the template record and either sets up a first run or reads the save file.
// Runs by itself on the first use of the module; calling it again (a test's restart) reloads in place.
void load();

// The record itself, the same object for the whole run.
UserData& user_data();
std::string savePath();
// Why this run does not write the save file (it is there but could not be read, or kept aside), or
// empty when it saves as usual.
std::string unsavedReason();

int getEnergy();
int getDiamond();
int getCoins();
int getBoomNum();
int getProtectNum();
void increaseDiamond(double n); // never below 0; settings
void increaseCoins(double n);   // never below 0; settings
void increaseEnergy(double n);  // a sum of 100 or more gives exactly 100, never below 0; settings
// The energy after adding n, by the rule of increaseEnergy, without saving.
int energyPlus(int energy, double n);
void increaseBoomNum(int n);    // file when n > 0
void increaseProtectNum(int n); // file when n > 0

bool getIsFirstPass();
void setIsFirstPass(bool flag);
int getDepotMaxCapacity();
void increaseDepotMaxCapacity();
int getPropCount(); // equipment plus resources in the depot; materials do not count

DailyStamp& getDaily();
void setDaily(int year, int month, int day);
void freshLevelTime();
TaskState& getTask();
void setTask(const TaskChanges& changes);
EnergyStamp& getEnergyUpdate();
void setEnergyUpdate(int year, int month, int day, int hour, int min, int sec);

LevelList& getLevels();
void setLevelsState(int levelId, bool value);
void increaseLevelTime(int levelId);
void insertLevel(int levelId, const LevelProgress& entry);
void passLevel(int levelId, int star);

EquipmentInfo getBodyData();
EquipmentInfo getArmorData();
EquipmentInfo getWingmanData();
EquipmentInfo getWeaponsData();
void setBodyData(const EquipmentItem& item);
void setArmorData(const EquipmentItem& item);
void setWingmanData(const EquipmentItem& item);
void setWeaponsData(const EquipmentItem& item);

void sellEquipment(const std::string& uuid);
void sellResource(const std::string& uuid);
void sellMaterial(const std::string& uuid);
void addEquipment(int equipmentId);
void addResource(int itemId);
void addMaterial(int itemId);
void gift_addEquipment(int equipmentId);
void gift_addResource(int itemId);
void gift_addMaterial(int itemId);
void gift_updateEquimnet(const std::string& key, const EquipmentItem& item);

// New lists of the live depot items, highest quality first.
std::vector<EquipmentItem*> getDepotEquiment();
std::vector<DepotItem*> getDepotResource();
std::vector<DepotItem*> getDepotMaterial();
int getMaxLevel();
// The depot's items of one kind, highest quality first, with the equipped item of that slot in front
// when includeEquipped is true.
std::vector<EquipmentItem*> getAllBody(bool includeEquipped = true);
std::vector<EquipmentItem*> getAllArmor(bool includeEquipped = true);
std::vector<EquipmentItem*> getAllWingman(bool includeEquipped = true);
std::vector<EquipmentItem*> getAllWeapon(bool includeEquipped = true);

} // namespace dataUser
