// A player record set up for the hangar's tests: currencies in the record and the settings, and depot
// items added with a chosen level, handed back as the live records.
#pragma once
#include "RecordTestEnv.h"

#include "app/tables/HangarTrades.h"
#include "app/tables/dataProp.h"

#include <set>

class HangarRecordTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        dataUser::load();
        setMoney(0, 0);
    }
    static UserData& rec() { return dataUser::user_data(); }
    static void setMoney(int diamond, int coins) {
        rec().diamond = diamond;
        rec().coins = coins;
        ASSERT_TRUE(saveData());
    }
    template <class Map> static std::string added(const Map& map, const std::set<std::string>& before) {
        for (const auto& [k, v] : map)
            if (!before.count(k)) return k;
        return {};
    }
    template <class Map> static std::set<std::string> keys(const Map& map) {
        std::set<std::string> out;
        for (const auto& [k, v] : map)
            out.insert(k);
        return out;
    }
    // A depot equipment item of `id` at `level` (the band's bottom when 0).
    static EquipmentItem& addEquipment(int id, int level = 0) {
        const auto before = keys(rec().depot.equipment);
        dataUser::gift_addEquipment(id);
        EquipmentItem& item = rec().depot.equipment.at(added(rec().depot.equipment, before));
        if (level) item.level = level;
        return item;
    }
    static std::string addResource(int id) {
        const auto before = keys(rec().depot.resource);
        dataUser::gift_addResource(id);
        return added(rec().depot.resource, before);
    }
    static std::string addMaterial(int id) {
        const auto before = keys(rec().depot.material);
        dataUser::gift_addMaterial(id);
        return added(rec().depot.material, before);
    }
    static void equipBody(int id, int level, int experience = 0) {
        EquipmentItem& b = rec().prop.body;
        b.id = id;
        b.level = level;
        b.experience = experience;
    }
    static EquipmentRow row(int id) { return *dataProp::getPlayerEquip(id); }
};
