// Every dialog as the player sees it over the home scene: each visible text and button title lies inside
// its dialog's panel and no two texts overlap. A picture of each goes to dialog-screens/ in the build folder
// for review.
#include "DialogTestEnv.h"

#include "engine/ui/ImageView.h"

#include <filesystem>

namespace {

// A rectangle in world coordinates, kept with x0 <= x1 and y0 <= y1; both tests below rely on that
// order.
struct Box {
    float x0, y0, x1, y1;
    // Slack widens o on each side. At the default 0 a box that touches the edge of o from within
    // still counts as inside.
    bool inside(const Box& o, float slack = 0) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
    // The comparisons are strict, so boxes that share just an edge do not overlap: for 0..10
    // beside 10..20 the test 10 < 10 fails.
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Maps two opposite corners of the node's content and sorts them, so the box stays ordered even
// when a transform flips an axis.
Box worldBox(const engine::Node& n) {
    const engine::Size s = n.getContentSize();
    const engine::Vec2 a = n.convertToWorldSpace({0, 0}), b = n.convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// One dialog to lay out: the name labels the test and its picture, and panel names the widget
// whose box bounds the texts.
struct LayoutCase {
    const char* name;
    const char* panel;
    std::function<engine::LayerPtr()> make;
};
// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

engine::LayerPtr normal(const char* str1, const char* str2, std::optional<double> money,
                        std::optional<bool> icon = {}) {
    NormalDialogOptions o;
    o.str1 = str1;
    o.str2 = str2;
    o.money = money;
    o.diamondImg = icon;
    // Compares the contents, as str1 arrives as a plain pointer. The revive text takes its price
    // through diamond and flagLife, so its row leaves money empty.
    if (std::string(str1) == GAME_MSG_TEXT.TEXT_17) {
        o.diamond = 20;
        o.flagLife = 5;
    }
    return PubDialog::newNormalDialog(o);
}

engine::LayerPtr notice(const char* str, std::optional<double> diamond, bool coins) {
    MassageDialogOptions o;
    o.str = str;
    o.diamond = diamond;
    o.isCoins = coins;
    return PubDialog::newMassageDialog(o);
}

// The rows hold functions instead of finished dialogs, so a dialog is built inside the running
// test and not while this table is initialised.
const LayoutCase LAYOUTS[] = {
    {"NormalRevive", "Panel_1", [] { return normal(GAME_MSG_TEXT.TEXT_17, GAME_MSG_TEXT.TEXT_18, {}); }},
    {"NormalBombs", "Panel_1", [] { return normal(GAME_MSG_TEXT.TEXT_14, GAME_MSG_TEXT.TEXT_15, 100); }},
    {"NormalShields", "Panel_1", [] { return normal(GAME_MSG_TEXT.TEXT_16, GAME_MSG_TEXT.TEXT_15, 100); }},
    {"NormalEnergy", "Panel_1", [] { return normal(GAME_MSG_TEXT.TEXT_1, GAME_MSG_TEXT.TEXT_2, 20); }},
    {"NormalDepotFull", "Panel_1", [] { return normal(GAME_MSG_TEXT.TEXT_4, "  ", {}, false); }},
    {"NormalPowerLow", "Panel_1",
     [] { return normal(GAME_MSG_TEXT.TEXT_5, GAME_MSG_TEXT.TEXT_6, {}, false); }},
    {"NormalExpand", "Panel_1", [] { return normal(GAME_MSG_TEXT.TEXT_34, GAME_MSG_TEXT.TEXT_35, 20000); }},
    {"NoticeRevive", "Image_11", [] { return notice(GAME_TEXT.LJFH, 20, false); }},
    {"NoticeExpansion", "Image_11", [] { return notice(GAME_MSG_TEXT.TEXT_36, {}, false); }},
    {"NoticeCoins", "Image_11", [] { return notice(GAME_TEXT.LJGM, {}, true); }},
    {"PriceNotice", "Image_11",
     [] { return PubDialog::newXZBZDialog(GAME_TEXT.LJGM, GAME_MSG_TEXT.TEXT_38, 12500, {}, "coins"); }},
    {"ConditionPlays", "Image_11",
     [] {
         return PubDialog::newConditionDialog({GAME_MSG_TEXT.TEXT_3, {}});
     }},
    {"ConditionStars", "Image_11",
     [] {
         // The std::string is needed to append "12" to the message; two plain character pointers
         // cannot be added.
         return PubDialog::newConditionDialog({std::string(GAME_MSG_TEXT.TEXT_7) + "12", 7});
     }},
    {"ConditionStarTotal", "Image_11",
     [] {
         return PubDialog::newConditionDialog({GAME_MSG_TEXT.TEXT_7, 7});
     }},
    {"Sell", "Image_11_0", [] { return PubDialog::newSellDialog(12480, {}); }},
    {"ExpandConfirm", "Image_11", [] { return PubDialog::newKuoChongZDialog({}); }},
    {"EquipmentCard", "Image_12", [] { return PubDialog::newCatalogueInfoDialog(34); }},
    {"EquipmentCardNoSkill", "Image_12", [] { return PubDialog::newCatalogueInfoDialog(31); }},
    {"LastEquipmentCard", "Image_12", [] { return PubDialog::newCatalogueInfoDialog(69); }},
    {"ArmorCard", "Image_12", [] { return PubDialog::newCatalogueInfoDialog(59); }},
    {"ResourceCard", "Image_12", [] { return PubDialog::newCatalogueInfoDialog(16); }},
    {"MaterialCard", "Image_12", [] { return PubDialog::newCatalogueInfoDialog(4); }},
    {"BombCard", "Image_12", [] { return PubDialog::newCatalogueInfoDialog(100); }},
    {"Quit", "Image_11", [] { return PubDialog::QuitDialog({}, {}); }},
};

class DialogLayout : public DialogTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DialogLayout, TextsFitThePanelAndKeepApart) {
    const LayoutCase& c = GetParam();
    engine::Layer* dialog = open(c.make());
    ASSERT_NE(dialog, nullptr);
    auto* panel = engine::ui::seekWidgetByName(dialog, c.panel);
    ASSERT_NE(panel, nullptr);
    // The panel with the decorations it carries over its edge (the title banner).
    Box panelBox = worldBox(*panel);
    for (auto& k : panel->getChildren()) {
        // Only pictures may enlarge the allowed area. If text widgets did too, a text that sticks
        // out would stretch the panel's box around itself and pass.
        if (!k->isVisible() || !dynamic_cast<engine::ui::ImageView*>(k.get())) continue;
        const Box b = worldBox(*k);
        panelBox = {std::min(panelBox.x0, b.x0), std::min(panelBox.y0, b.y0), std::max(panelBox.x1, b.x1),
                    std::max(panelBox.y1, b.y1)};
    }

    // Every text drawn in the panel (the text widgets draw their own labels).
    std::vector<std::pair<std::string, Box>> texts;
    std::vector<engine::ui::Button*> buttons;
    // A std::function, because the lambda has to call itself by name while it goes down the tree.
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        // Returning here leaves out the whole subtree, so a visible text under a hidden parent is
        // not measured.
        if (!n->isVisible()) return;
        // A text made of spaces and line breaks alone, such as the "  " of NormalDepotFull, draws
        // nothing and is not collected.
        if (auto* t = dynamic_cast<engine::ui::Text*>(n);
            t && t->getString().find_first_not_of(" \n") != std::string::npos)
            texts.push_back({t->getName(), worldBox(*t)});
        if (auto* b = dynamic_cast<engine::ui::Button*>(n)) buttons.push_back(b);
        for (auto& k : n->getChildren())
            walk(k.get());
    };
    walk(panel);
    // With no texts the loops below would have nothing to compare and the test would pass without
    // checking a thing.
    ASSERT_FALSE(texts.empty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& [name, box] = texts[i];
        EXPECT_TRUE(box.inside(panelBox)) << name << " leaves the panel: [" << box.x0 << ", " << box.y0
                                          << " .. " << box.x1 << ", " << box.y1 << "]";
        // Going up to i compares each pair once and no text with itself.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(box.overlaps(texts[j].second)) << name << " overlaps " << texts[j].first;
    }
    // Buttons keep clear of the texts, of the pictures the panel carries and of each other.
    std::vector<std::pair<std::string, Box>> solids = texts;
    // Takes the panel's direct pictures. One nested deeper, for instance inside another picture,
    // is not an obstacle here.
    for (auto& k : panel->getChildren())
        if (k->isVisible() && dynamic_cast<engine::ui::ImageView*>(k.get()))
            solids.push_back({k->getName().empty() ? "a picture" : k->getName(), worldBox(*k)});
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Box b = worldBox(*buttons[i]);
        for (auto& [name, box] : solids)
            EXPECT_FALSE(b.overlaps(box)) << buttons[i]->getName() << " overlaps " << name;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(b.overlaps(worldBox(*buttons[j])))
                << buttons[i]->getName() << " overlaps " << buttons[j]->getName();
    }
    // Button titles, centred in their buttons, stay inside them with a margin for the rounded ends.
    for (auto* b : buttons) {
        // A button without a title has nothing to fit.
        if (b->getTitleText().empty()) continue;
        const engine::Size title = b->getTitleRenderer().getContentSize();
        const engine::Size size = b->getContentSize();
        // The title is centred, so 24 leaves 12 on either side: a button 100 wide takes a title of
        // up to 76. Both sizes are unscaled content sizes and can be compared directly.
        EXPECT_LE(title.width, size.width - 24) << b->getName() << " title " << b->getTitleText();
        EXPECT_LE(title.height, size.height) << b->getName() << " title " << b->getTitleText();
    }

    // Beside the game binary in the build folder, wherever the tests run from.
    const auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "dialog-screens";
    // Does nothing if the folder is there already, so the cases can run in any order.
    std::filesystem::create_directories(folder);
    // The case name becomes the file name, so two rows with one name would share a picture.
    EXPECT_TRUE(game.screenshot((folder / (std::string(c.name) + ".png")).string()));
}

// The name function puts the row's name into the test's name, which has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLayout, ::testing::ValuesIn(LAYOUTS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
