// The advance table: what each equipment id 1..36 turns into, at which level and for what.
#pragma once
#include <map>

struct EquipmentUpRow {
    int id = 0;
    int afterID = 0; // equal to id at the last step of a line, which cannot be advanced
    int level = 0;   // the level the item must have reached
    int coins = 0;
    int diamond = 0;
    int material1 = 0; // an equipment id (always id): a second item of the same id is used up
    int material2 = 0; // three advance materials (ItemIds), one of each
    int material3 = 0;
    int material4 = 0;
};

extern const std::map<int, EquipmentUpRow> EquimentUpConf;
