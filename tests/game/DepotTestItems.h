// Depot items added to the player record for a test and handed back as the live records, shared by the
// record fixtures and the hangar's screen fixtures.
#pragma once
#include "app/tables/dataUser.h"

#include <set>
#include <string>

struct DepotTestItems {
    static UserData& rec() { return dataUser::user_data(); }
    template <class Map> static std::set<std::string> keys(const Map& map) {
        std::set<std::string> out;
        for (const auto& [k, v] : map)
            out.insert(k);
        return out;
    }
    // The key of the one entry of `map` that `before` did not have.
    template <class Map> static std::string added(const Map& map, const std::set<std::string>& before) {
        for (const auto& [k, v] : map)
            if (!before.count(k)) return k;
        return {};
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
};
