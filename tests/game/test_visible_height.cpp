// Every screen over the whole visible height, at windows whose visible height is 960 (640 × 960), 1138
// (the default), 1386 (540 × 1170) and 853 (768 × 1024): the panels that grow by the height over 960,
// the home screen's stretched middle, the map's back button and the showcase's close button at their
// distances from the top, and every dim veil over the whole screen.
#include "support/BattleBot.h"
#include "support/GameHarness.h"
#include "support/ScreenTour.h"

#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/layers/PlaneShowLayer.h"
#include "app/sprites/Enemy.h"
#include "app/sprites/Player.h"
#include "app/tables/dataLevel.h"
#include "engine/ui/PageView.h"
#include "configofgame.h"
#include "engine/Armature.h"
#include "engine/Bone.h"
#include "engine/Sprite.h"
#include "display.h"
#include "engine/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <map>
#include <string>

namespace {

struct Window {
    int w, h;
};
// The visible width is 640 at each of them, so the visible height is 640 * h / w: 540 × 1170 gives
// about 1386, and 768 × 1024 about 853, less than the 960 the layouts are drawn for.
const Window WINDOWS[] = {{640, 960}, {540, 960}, {540, 1170}, {768, 1024}};

// A widget's height as its layout file draws it.
float designHeight(const std::string& file, const std::string& name) {
    // Loads its own copy of the layout, which no screen has resized, so the height is the drawn
    // one.
    auto root = engine::ui::loadLayout(file);
    engine::Node* n = root ? engine::ui::seekWidgetByName(root.get(), name) : nullptr;
    return n ? n->getContentSize().height : -1;
}

// Finds the first node called name at or below a node called layer, depth first. Screens share
// widget names, Panel_4 for one, so the name alone could return a widget of another layer. An
// empty layer turns the restriction off, and a null root gives null.
engine::Node* under(engine::Node* root, const std::string& layer, const std::string& name) {
    std::function<engine::Node*(engine::Node*, bool)> walk = [&](engine::Node* n, bool inside) -> engine::Node* {
        // The flag is passed by value, so it holds for the layer's own subtree and is not carried
        // over to its siblings.
        inside = inside || n->getName() == layer;
        if (inside && n->getName() == name) return n;
        for (auto& c : n->getChildren())
            if (auto* f = walk(c.get(), inside)) return f;
        return nullptr;
    };
    return root ? walk(root, layer.empty()) : nullptr;
}

struct Grown {
    const char* stop;   // the tour's screen
    const char* layer;  // the screen's node, to tell its widgets from others of the same name
    const char* layout; // the file that draws it
    const char* widget;
};
const Grown GROWN[] = {
    {"plane", "PlaneLayer", "res/ui/n_plane_ui", "Panel_4"},
    {"strengthen", "ConsolidateLayer", "res/ui/n_consolidate_ui", "Panel_26"},
    {"strengthen", "ConsolidateLayer", "res/ui/n_consolidate_ui", "Panel_4"},
    {"advance", "UpgradeLayer", "res/ui/n_upgrade_ui", "Panel_4"},
    {"strengthen-picker", "SelectEquimentLayer", "res/ui/n_equipment_sel_ui", "Panel_1"},
    {"strengthen-picker", "SelectEquimentLayer", "res/ui/n_equipment_sel_ui", "ListView_8"},
    {"equipment-body", "EquipmentLayer", "res/ui/n_equipment_sel_ui", "Panel_1"},
    {"depot", "DepotLayer", "res/ui/n_depot_ui", "Panel_1"},
    {"lottery", "LotteryLayer", "res/ui/n_lottery_ui", "Panel_4"},
};

class VisibleHeight : public ::testing::TestWithParam<Window> {
  protected:
    void SetUp() override {
        game = std::make_unique<GameHarness>(GetParam().w, GetParam().h);
        screenTour::startWithRecord(*game);
        for (const auto& s : screenTour::menus())
            stops[s.name] = s.open;
    }
    // Goes home first, so a screen opens from the same place whatever the last one was, then runs
    // 60 frames for it to settle. A failed ASSERT here leaves only this helper, not the test that
    // called it, which goes on to its own lookups.
    void open(const std::string& stop) {
        screenTour::enterHome(*game);
        // Indexing the map with a missing name would insert an empty function, and calling that
        // throws, hence the check first.
        ASSERT_TRUE(stops.count(stop)) << stop;
        stops[stop](*game);
        game->step(60);
    }
    float H() const { return display::height; }
    std::unique_ptr<GameHarness> game;
    std::map<std::string, std::function<void(GameHarness&)>> stops;
};

TEST_P(VisibleHeight, PanelsGrowByTheHeightOver960) {
    for (const Grown& g : GROWN) {
        SCOPED_TRACE(std::string(g.stop) + " " + g.widget);
        const float design = designHeight(g.layout, g.widget);
        ASSERT_GT(design, 0);
        open(g.stop);
        engine::Node* n = under(game->scene(), g.layer, g.widget);
        ASSERT_NE(n, nullptr);
        // The difference is added with its sign: at 1138 a panel is about 178 taller than drawn,
        // at 960 unchanged, and at 853 about 107 shorter.
        EXPECT_NEAR(n->getContentSize().height, design + H() - 960, 0.01);
        // It stays on the screen.
        const engine::Vec2 top = n->convertToWorldSpace({0, n->getContentSize().height});
        EXPECT_LE(top.y, H() + 0.5f);
    }
}

TEST_P(VisibleHeight, HomeMapAndShowcaseFollowTheTop) {
    open("home");
    auto* middle = game->findByName("panel_middle");
    ASSERT_NE(middle, nullptr);
    // The 174 is fixed while the other terms grow with the height, so the scale is not constant:
    // about 0.971 at 853, 1.004 at 960 and 1.046 at 1138.
    EXPECT_NEAR(middle->getScaleY(), (0.86 * H() - 174) / (0.676 * H()), 1e-4);

    open("map");
    auto* back = under(game->scene(), "MapLayer", "Button_1");
    ASSERT_NE(back, nullptr);
    // Size times anchor is the anchor point in the button's own space, so this is where the button
    // is placed, in screen coordinates: 745 at a height of 960.
    EXPECT_NEAR(back->convertToWorldSpace({back->getContentSize().width * back->getAnchorPoint().x,
                                           back->getContentSize().height * back->getAnchorPoint().y})
                    .y,
                H() - 215, 0.5);

    open("plane-show");
    auto* close = game->findByName("close_button");
    ASSERT_NE(close, nullptr);
    EXPECT_NEAR(close->getPositionY(), H() - 176 - 0.7f * close->getContentSize().height, 0.5);
    // ... and clear of the top bar's shop button above it.
    auto* shop = game->findByName("btn_shop");
    ASSERT_NE(shop, nullptr);
    auto top = [](engine::Node* n) { return n->convertToWorldSpace({0, n->getContentSize().height}).y; };
    auto bottom = [](engine::Node* n) { return n->convertToWorldSpace({0, 0}).y; };
    EXPECT_LE(top(close), bottom(shop) + 0.5f);
}

TEST_P(VisibleHeight, TheLoadingSkyCoversTheScreen) {
    MyApp::enterLoadingScene(1, 100);
    game->step(40);
    auto* layer = game->findByName("LoadingLayer");
    ASSERT_NE(layer, nullptr);
    engine::Armature* armature = nullptr;
    for (auto& c : layer->getChildren())
        if (auto* a = dynamic_cast<engine::Armature*>(c.get())) armature = a;
    ASSERT_NE(armature, nullptr);
    engine::Bone* sky = armature->getBone("sky");
    ASSERT_TRUE(sky && sky->getDisplayRenderNode());
    const engine::Sprite& pic = *sky->getDisplayRenderNode();
    // Two opposite corners of the picture. A bone may mirror it, so the checks below take the
    // smaller and the larger of each coordinate instead of assuming which corner is which.
    const engine::Vec2 a = pic.convertToWorldSpace({0, 0});
    const engine::Vec2 b = pic.convertToWorldSpace({pic.getContentSize().width, pic.getContentSize().height});
    EXPECT_LE(std::min(a.x, b.x), 0.5f);
    EXPECT_GE(std::max(a.x, b.x), 639.5f);
    EXPECT_LE(std::min(a.y, b.y), 0.5f);
    EXPECT_GE(std::max(a.y, b.y), H() - 0.5f);
}

// The topmost widget of that name: in the overlay added last over the scene.
engine::Node* topmost(engine::Scene* scene, const std::string& name) {
    std::vector<engine::Node*> layers;
    for (auto& c : scene->getChildren())
        layers.push_back(c.get());
    std::stable_sort(layers.begin(), layers.end(),
                     [](engine::Node* a, engine::Node* b) { return a->getLocalZOrder() > b->getLocalZOrder(); });
    // The highest layer that holds the name wins, so a dialog's widget is found before one of the
    // same name on the screen beneath.
    for (engine::Node* l : layers)
        if (auto* n = under(l, "", name)) return n;
    return nullptr;
}

struct Centred {
    const char* stop;
    const char* panel;
};
// Names such as Panel_1 also occur on ordinary screens, the depot for one, so the test looks them
// up with topmost and not with findByName.
const Centred CENTRED[] = {
    {"level-info", "Panel_2"},        {"level-info-boss", "Panel_2"}, {"dialog-energy", "Panel_1"},
    {"dialog-shortage", "Image_11"}, {"dialog-stars", "Image_11"},   {"dialog-sell", "Image_11_0"},
    {"dialog-expand", "Image_11"},   {"info-equipment", "Image_12"}, {"info-body", "Image_12"},
};

TEST_P(VisibleHeight, DialogsAreCentredOnTheVisibleHeight) {
    for (const Centred& c : CENTRED) {
        SCOPED_TRACE(c.stop);
        open(c.stop);
        engine::Node* panel = topmost(game->scene(), c.panel);
        ASSERT_NE(panel, nullptr);
        const engine::Size s = panel->getContentSize();
        // Half the content size is the panel's centre whatever its anchor point.
        const engine::Vec2 middle = panel->convertToWorldSpace({s.width / 2, s.height / 2});
        EXPECT_NEAR(middle.y, H() / 2, 1.0);
        EXPECT_NEAR(middle.x, 320, 1.0);
        // Whole on the screen.
        EXPECT_GE(panel->convertToWorldSpace({0, 0}).y, -0.5f);
        EXPECT_LE(panel->convertToWorldSpace({0, s.height}).y, H() + 0.5f);
    }
}

// Every translucent full-width panel of a dialog or screen is a veil: it covers the visible screen.
TEST_P(VisibleHeight, EveryDimVeilCoversTheScreen) {
    for (const auto& [name, openIt] : stops) {
        SCOPED_TRACE(name);
        open(name);
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            // A hidden node hides its children too, so its whole subtree is skipped.
            if (!n->isVisible()) return;
            if (auto* p = dynamic_cast<engine::ui::Panel*>(n)) {
                auto c = p->getBackgroundColor();
                const engine::Vec2 a = p->convertToWorldSpace({0, 0});
                const engine::Vec2 b = p->convertToWorldSpace({p->getContentSize().width, p->getContentSize().height});
                // Picks out the veils: a background neither fully clear nor fully opaque, on a
                // panel at least 639 of the 640 units wide. Solid panels and narrow translucent
                // boxes may be of another height.
                if (c && c->a > 0 && c->a < 255 && b.x - a.x >= 639) {
                    EXPECT_LE(a.y, 0.5f) << p->getName();
                    EXPECT_GE(b.y, H() - 0.5f) << p->getName();
                }
            }
            for (auto& ch : n->getChildren())
                walk(ch.get());
        };
        walk(game->scene());
    }
}


// A widget's box on the screen.
struct ScreenBox {
    float x0, y0, x1, y1;
};
// Sorting the corners gives x0 <= x1 and y0 <= y1 even for a mirrored node, which overlaps()
// relies on.
ScreenBox boxOf(const engine::Node& n) {
    const engine::Size s = n.getContentSize();
    const engine::Vec2 a = n.convertToWorldSpace({0, 0}), b = n.convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
// Boxes that only share an edge do not overlap: for 0..10 and 10..20 the comparison is 10 > 10,
// which is false.
bool overlaps(const ScreenBox& a, const ScreenBox& b) {
    return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) && std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

// Each arrow turns the page from where the player taps it, not the close button over it.
TEST_P(VisibleHeight, TheShowcaseArrowsTurnThePage) {
    screenTour::enterHome(*game);
    MyApp::enterPlaneShowScene(0); // page 2, with pages on both sides
    game->step(60);
    auto* pages = dynamic_cast<engine::ui::PageView*>(game->findByName("PageView_25"));
    ASSERT_NE(pages, nullptr);
    // The expected pages below are counted from this one: two turns forward with Button_4, then
    // one back with Button_3, ending at first + 1.
    const std::size_t first = pages->getCurrentPageIndex();
    struct Turn {
        const char* arrow;
        std::size_t page;
    };
    for (const Turn& t : {Turn{"Button_4", first + 1}, Turn{"Button_4", first + 2}, Turn{"Button_3", first + 1}}) {
        SCOPED_TRACE(t.arrow);
        auto* arrow = game->findByName(t.arrow);
        ASSERT_NE(arrow, nullptr);
        const ScreenBox b = boxOf(*arrow);
        EXPECT_GE(b.y0, 0);
        EXPECT_LE(b.y1, H());
        // Taps the middle of the arrow's box in screen coordinates, so a control lying over it
        // would take the tap as it would from a player.
        game->tap((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        game->step(40);
        // The test must stop here if the showcase is gone: pages is a plain pointer into it and is
        // read on the next line.
        ASSERT_NE(game->findByName(PlaneShowLayer::NODE_NAME), nullptr) << "left the showcase";
        EXPECT_EQ(pages->getCurrentPageIndex(), t.page);
    }
}

// The demo plane's wingmen fly between the slots, not under them.
struct Demo {
    const char* stop;
    std::vector<const char*> slots;
};
const Demo DEMOS[] = {
    {"home", {"btn_weapon", "btn_sheield", "btn_second_weapon", "btn_wingman", "btn_left", "btn_right"}},
    {"plane", {"Image_8_1", "Image_8_0_1", "Image_8", "Image_8_0"}},
};

TEST_P(VisibleHeight, TheDemoWingmenKeepClearOfTheSlots) {
    for (const Demo& d : DEMOS) {
        SCOPED_TRACE(d.stop);
        open(d.stop);
        Player* plane = nullptr;
        std::function<void(engine::Node*)> find = [&](engine::Node* n) {
            if (auto* p = dynamic_cast<Player*>(n)) plane = p;
            for (auto& c : n->getChildren())
                if (!plane) find(c.get());
        };
        find(game->scene());
        ASSERT_NE(plane, nullptr);
        for (int side : {-1, 1}) {
            engine::Node* wing = plane->wingman(side);
            ASSERT_TRUE(wing && !wing->getChildren().empty());
            // The box is taken from the wingman's first child, not from the node itself; the check
            // above keeps front() off an empty list.
            const ScreenBox wb = boxOf(*wing->getChildren().front());
            for (const char* name : d.slots) {
                engine::Node* slot = game->findByName(name);
                ASSERT_NE(slot, nullptr) << name;
                EXPECT_FALSE(overlaps(wb, boxOf(*slot))) << "wingman " << side << " under " << name;
            }
        }
    }
}

// Pictures that keep below the top bar's task and shop buttons.
struct BelowTheBar {
    const char* stop;
    const char* widget;
};
const BelowTheBar BELOW_THE_BAR[] = {{"lottery", "Image_vault"}, {"lottery", "Button_11"}};

TEST_P(VisibleHeight, ScreensKeepClearOfTheTopBarButtons) {
    for (const BelowTheBar& c : BELOW_THE_BAR) {
        SCOPED_TRACE(std::string(c.stop) + " " + c.widget);
        open(c.stop);
        engine::Node* n = game->findByName(c.widget);
        ASSERT_NE(n, nullptr);
        for (const char* button : {"btn_task", "btn_shop"}) {
            engine::Node* b = game->findByName(button);
            ASSERT_NE(b, nullptr);
            const ScreenBox a = boxOf(*n), o = boxOf(*b);
            EXPECT_FALSE(overlaps(a, o)) << "[" << a.x0 << ", " << a.y0 << " .. " << a.x1 << ", " << a.y1 << "] under "
                                         << button << " [" << o.x0 << ", " << o.y0 << " .. " << o.x1 << ", " << o.y1
                                         << "]";
        }
    }
}

// The boss warning's 960-high frame is centred on the visible height, and its strips are on the screen.
TEST_P(VisibleHeight, TheBossWarningIsCentred) {
    screenTour::enterHome(*game);
    MyApp::enterLoadingScene(3, dataLevel::getLevelInfo(3)->enemyPower);
    engine::Node* warning = nullptr;
    BattleBot bot(*game); // closes the battle's tips
    // Gives up after 14400 frames, four minutes at 60 frames a second, so a battle that does not
    // reach its boss fails instead of hanging.
    for (int f = 0; f < 60 * 240 && !warning; ++f) {
        bot.play();
        game->step(1);
        warning = game->findByName("WarningLayer");
        // Clear the field so the waves run on to the boss.
        if (game->sceneName() == "MainScene")
            for (const auto& layer : std::vector<engine::NodePtr>(game->scene()->getChildren()))
                if (auto* battle = dynamic_cast<MainLayer*>(layer.get()); battle && battle->plane()) {
                    // Refilled on each frame, so the plane lives until the boss comes.
                    battle->plane()->hp = 1e9;
                    // Walks a copy of the child list, since a killed enemy may leave the layer
                    // during the loop; the copied pointers also keep each node alive. Enemies that
                    // are not active yet, or are marked unable, are left for a later frame. The
                    // cast relies on this layer holding nothing but enemies.
                    for (const auto& n : std::vector<engine::NodePtr>(battle->enemyLayer()->getChildren()))
                        if (auto& e = static_cast<Enemy&>(*n); e.state == E_STATE_ACTIVE && !e.unable) e.byHit(1e12);
                }
    }
    ASSERT_NE(warning, nullptr) << "no boss warning in level 3; on " << game->sceneName();
    // The point (320, 480) is the middle of the 640 × 960 frame in the warning's own space; at a
    // height of 1138 it must land at about 569.
    EXPECT_NEAR(warning->convertToWorldSpace({320, 480}).y, H() / 2, 0.5);
    for (auto& c : warning->getChildren()) {
        const float y = warning->convertToWorldSpace(c->getPosition()).y;
        EXPECT_GT(y, 0);
        EXPECT_LT(y, H());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, VisibleHeight, ::testing::ValuesIn(WINDOWS),
                         [](const ::testing::TestParamInfo<Window>& i) {
                             // Gives suffixes such as 540x1170; test names may hold only letters,
                             // digits and underscores, so a plain x joins the numbers.
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

} // namespace
