// A player record set up for the hangar's tests: currencies in the record and the settings, and depot
// items added with a chosen level, handed back as the live records.
#pragma once
#include "DepotTestItems.h"
#include "RecordTestEnv.h"

#include "app/tables/HangarTrades.h"
#include "app/tables/dataProp.h"

class HangarRecordTest : public RecordTest, public DepotTestItems {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        dataUser::load();
        setMoney(0, 0);
    }
    static void setMoney(int diamond, int coins) {
        rec().diamond = diamond;
        rec().coins = coins;
        ASSERT_TRUE(saveData());
    }
    static void equipBody(int id, int level, int experience = 0) {
        EquipmentItem& b = rec().prop.body;
        b.id = id;
        b.level = level;
        b.experience = experience;
    }
    static EquipmentRow row(int id) { return *dataProp::getPlayerEquip(id); }
};
