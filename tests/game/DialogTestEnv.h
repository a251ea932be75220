// The home scene booted headless with a fresh player record, for driving the shared dialogs: opens a
// dialog over the scene, presses its buttons by name, and records the "MainLayer" commands it sends.
#pragma once
#include "app/MyApp.h"
#include "app/layers/PubDialog.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// One command heard on the "MainLayer" channel, and whether the dialog that sent it was still on the
// scene at that moment.
struct Heard {
    std::string type;
    bool dialogAttached;
    bool operator==(const Heard&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << h.type << (h.dialogAttached ? " (dialog on the scene)" : " (dialog gone)");
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataUser::load();
        GuideProgress::store(GuideProgress::DONE); // the home screen's tutorial would take the taps
        MyApp::enterIndexScene();
        game.step(20);
        ASSERT_EQ(game.sceneName(), "IndexScene");
        listener_ = engine::EventListenerCustom::create(
            PubDialog::MAIN_LAYER_CHANNEL, [this](engine::EventCustom& e) {
                heard.push_back({e.type, watched_ && watched_->getParent() != nullptr});
            });
        engine::eventDispatcher().addEventListenerWithFixedPriority(listener_, 1);
    }
    void TearDown() override { engine::eventDispatcher().removeEventListener(listener_); }

    // Adds the dialog to the scene, watches it for the commands it sends, and lets its pop-in finish and
    // the double-tap interval, in which it takes no tap, pass.
    engine::Layer* open(const engine::LayerPtr& dialog, int z = 100) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        game.scene()->addChild(dialog, z);
        // Held here too, so that a test may ask a removed dialog where it is.
        opened_.push_back(dialog);
        watched_ = dialog.get();
        game.step(30);
        return dialog.get();
    }

    // The middle of a widget of `dialog`, found by name, in world space.
    static std::optional<engine::Vec2> pointOf(engine::Node* dialog, const std::string& name) {
        engine::ui::Widget* w = dialog ? engine::ui::seekWidgetByName(dialog, name) : nullptr;
        if (!w) return std::nullopt;
        const engine::Size s = w->getContentSize();
        return w->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Taps the middle of a widget of `dialog`, found by name.
    void press(engine::Node* dialog, const std::string& name) {
        auto p = pointOf(dialog, name);
        ASSERT_TRUE(p) << name;
        game.tap(p->x, p->y);
    }

    static std::string textOf(engine::Node* dialog, const std::string& name) {
        if (!dialog) return "<missing " + name + ">";
        if (auto* t = engine::ui::seekWidget<engine::ui::Text>(dialog, name)) return t->getString();
        // Texts drawn in a bitmap font (the item cards' descriptions).
        if (auto* b = engine::ui::seekWidget<engine::ui::TextBMFont>(dialog, name)) return b->getString();
        return "<missing " + name + ">";
    }
    static bool visible(engine::Node* dialog, const std::string& name) {
        auto* w = dialog ? engine::ui::seekWidgetByName(dialog, name) : nullptr;
        return w && w->isVisible();
    }

    // The scene's dialogs whose layout holds a widget named `name`, front first.
    std::vector<engine::Node*> dialogsWith(const std::string& name) const {
        std::vector<engine::Node*> found;
        const auto& children = game.scene()->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const auto& kids = (*it)->getChildren();
            if (kids.empty()) continue;
            auto* root = dynamic_cast<engine::ui::Widget*>(kids.front().get());
            if (!root || root->getLayoutFile().empty()) continue;
            bool has = false;
            std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
                if (n->getName() == name) has = true;
                for (auto& c : n->getChildren())
                    walk(c.get());
            };
            walk(root);
            if (has) found.push_back(it->get());
        }
        return found;
    }

    static std::string savePath() { return engine::services().files.writablePath() + SAVE_FILE_NAME; }
    static std::string saveText() {
        std::ifstream in(savePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static nlohmann::json saved() { return nlohmann::json::parse(saveText(), nullptr, false); }

    GameHarness game;
    std::vector<Heard> heard;

  private:
    engine::Node* watched_ = nullptr;
    std::vector<engine::LayerPtr> opened_;
    std::shared_ptr<engine::EventListenerCustom> listener_;
};
