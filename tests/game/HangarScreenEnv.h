// The home scene booted headless for the hangar's screens, with a late-game record (many items of every
// quality) for the pictures, and helpers to tap cards and read what they show.
#pragma once
#include "DepotTestItems.h"
#include "HomeTestEnv.h"

#include "app/tables/HangarTrades.h"
#include "app/tables/dataProp.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Lookup.h"

#include <filesystem>

class HangarScreenTest : public HomeTest, public DepotTestItems {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        enterHome();
        game.step(40); // past the fade
    }
    // Every equipment row once, near the top of its band, resources and materials of every id, well-off.
    static void lateGame() {
        for (int id = 1; id <= 39; ++id) {
            const EquipmentRow row = *dataProp::getPlayerEquip(id);
            addEquipment(id, (row.minLevel + row.maxLevel) / 2);
        }
        for (int id = 16; id <= 30; ++id)
            addResource(id);
        for (int id = 1; id <= 15; ++id) {
            addMaterial(id);
            addMaterial(id);
        }
        EquipmentItem& body = rec().prop.body;
        body.id = 5;
        body.level = 52;
        setCurrencies(100, 64000, 250000);
        ASSERT_TRUE(writePlayerData2File());
    }

    engine::Node* find(const std::string& name) const { return game.findByName(name); }
    engine::Node* widget(engine::Node* root, const std::string& name) const {
        return root ? engine::ui::seekWidgetByName(root, name) : nullptr;
    }
    void press(engine::Node* node, int frames = 5) {
        tapNode(node);
        game.step(frames);
    }
    static std::vector<engine::ui::Widget*> items(engine::Node* list) {
        std::vector<engine::ui::Widget*> out;
        if (auto* l = dynamic_cast<engine::ui::ListView*>(list))
            for (const auto& item : l->getItems())
                out.push_back(item.get());
        return out;
    }
    void shot(const std::string& name) {
        game.step();
        const auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "hangar-screens";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(game.screenshot((folder / (name + ".png")).string()));
    }
};
