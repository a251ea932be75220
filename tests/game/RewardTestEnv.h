// The home scene booted headless for driving the reward overlays (tasks, shop, coin exchange) through the
// top bar's buttons: widgets found by name and tapped, the top bar's labels read against the record.
#pragma once
#include "app/scenes/IndexScene.h"
#include "HomeTestEnv.h"

#include "app/layers/newTopLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <filesystem>

class RewardTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        enterHome();
    }

    // Test set-up of the currencies; the bar is relabelled, as the screens do after a change.
    static void setCurrencies(int energy, int diamond, int coins) {
        HomeTest::setCurrencies(energy, diamond, coins);
        newTopLayer::fresh();
    }

    newTopLayer::TopBar* bar() const {
        return dynamic_cast<newTopLayer::TopBar*>(game.scene()->getChildByTag(IndexScene::TAG_TOP_BAR));
    }
    engine::Node* barWidget(const std::string& path) const {
        auto* b = bar();
        return b ? engine::ui::seekWidgetByPath(b->getChildByTag(newTopLayer::TAG_ROOT), path) : nullptr;
    }
    std::string barText(const std::string& path) const {
        auto* t = dynamic_cast<engine::ui::Text*>(barWidget(path));
        return t ? t->getString() : "<missing " + path + ">";
    }
    // The top bar shows what the record holds.
    void expectBarShowsRecord(const std::string& step) const {
        EXPECT_EQ(barText("bar_top/label_diamonds"), newTopLayer::largeNumber(dataUser::getDiamond()))
            << step;
        EXPECT_EQ(barText("bar_top/label_coins"), newTopLayer::largeNumber(dataUser::getCoins())) << step;
        EXPECT_EQ(barText("bar_top/label_vits"), std::to_string(dataUser::getEnergy()) + "/100") << step;
    }

    // Taps a widget under `root` by name, then lets a frame pass.
    void press(engine::Node* root, const std::string& name) {
        ASSERT_NE(root, nullptr) << name;
        engine::Node* w = engine::ui::seekWidgetByName(root, name);
        ASSERT_NE(w, nullptr) << name;
        tapNode(w);
        game.step();
    }
    // An overlay's own close button (rows may hold buttons of the same name).
    static engine::Node* closeButton(engine::Node* overlay) {
        auto* panel = overlay ? engine::ui::seekWidgetByName(overlay, "Panel_1") : nullptr;
        if (!panel) return nullptr;
        for (auto& c : panel->getChildren())
            if (c->getName() == "Button_1") return c.get();
        return nullptr;
    }
    // Scrolls the list that holds `row` so that the row's middle is in view (as far as the list goes).
    static void scrollIntoView(engine::ui::Widget* row) {
        auto* list = row ? dynamic_cast<engine::ui::ListView*>(
                               row->getParent() ? row->getParent()->getParent() : nullptr)
                         : nullptr;
        if (!list) return;
        const float middle =
            row->getPositionY() + (0.5f - row->getAnchorPoint().y) * row->getContentSize().height;
        const float view = list->getContentSize().height;
        const float lowest = view - list->getInnerContainerSize().height;
        list->setInnerContainerPosition({0, std::clamp(view / 2 - middle, lowest, 0.0f)});
    }
    void pressBar(const std::string& path) {
        tapNode(barWidget(path));
        game.step();
    }

    // The items of the list view `ListView_8` of an overlay.
    static std::vector<engine::ui::Widget*> rows(engine::Node* overlay) {
        std::vector<engine::ui::Widget*> out;
        auto* list = overlay ? engine::ui::seekWidget<engine::ui::ListView>(overlay, "ListView_8") : nullptr;
        if (!list) return out;
        for (const auto& item : list->getItems())
            out.push_back(item.get());
        return out;
    }

    // The toasts on the scene, oldest first.
    std::vector<engine::Node*> toasts() const {
        std::vector<engine::Node*> out;
        for (auto& c : game.scene()->getChildren())
            if (c->getName() == "Toast") out.push_back(c.get());
        return out;
    }

    // A picture for looking at, beside the game binary in the build folder.
    void shot(const std::string& name) {
        const auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "reward-screens";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(game.screenshot((folder / (name + ".png")).string()));
    }
};
