// The plane showcase driven by its arrows and buy button: each page's card and price from one catalogue
// row, purchases exact and one short, two on one page, and the end pages leading home.
#include "HangarScreenEnv.h"

#include "app/layers/PlaneShowLayer.h"
#include "app/layers/newIndex.h"
#include "app/sprites/Player.h"
#include "engine/ui/PageView.h"

namespace {

// Drives the plane showcase through its widgets and checks what its labels, its preview plane and
// the player's record show afterwards. Each test opens the screen through MyApp, finds widgets by
// name, and presses arrows or the buy button, stepping the game so the page settles. Expected
// texts come from the catalogue rows of dataProp. Page turns build on one another, so the order of
// the presses within a test matters.
class Showcase : public HangarScreenTest {
  protected:
    void SetUp() override {
        HangarScreenTest::SetUp();
        // Starting from an empty depot lets depotCount() be compared with exact numbers.
        rec().depot = {};
    }
    engine::Node* open(int param) {
        MyApp::enterPlaneShowScene(param);
        game.step(3);
        return find(PlaneShowLayer::NODE_NAME);
    }
    // The placeholder makes a widget without text fail its comparison readably; front() on an
    // empty vector would be undefined.
    std::string text(engine::Node* screen, const std::string& name) const {
        auto t = textsUnder(widget(screen, name));
        return t.empty() ? "<none>" : t.front();
    }
    // The next or previous page by its arrow, settled.
    void turn(engine::Node* screen, const char* arrow) { press(widget(screen, arrow), 30); }
    int depotCount(int id) const {
        int n = 0;
        for (const auto& [k, item] : rec().depot.equipment)
            n += item.id == id;
        return n;
    }
};

TEST_F(Showcase, EachPageShowsTheRowItSellsAndFlies) {
    engine::Node* screen = open(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen, "BitmapLabel_118"), "Levels drop");
    EXPECT_FALSE(widget(screen, "Image_119")->isVisible());
    EXPECT_EQ(text(screen, "Label_106"), dataProp::getPlayerEquip(1)->name);
    struct PageCase {
        int page, row, body, quality, pay;
    };
    // Page 4 flies the Hawk line's first body and sells its quality-5 crown.
    const PageCase cases[] = {{3, 4, 4, 2, 400}, {4, 9, 7, 5, 3000}, {5, 37, 37, 0, 0}};
    // open(0) starts on page 2, so one press per case reaches pages 3, 4 and 5 in turn. The cases
    // must stay in page order.
    for (const PageCase& c : cases) {
        const int page = c.page;
        turn(screen, "Button_4");
        ASSERT_EQ(PlaneShowLayer::pageRow(page), c.row);
        const EquipmentRow row = *dataProp::getPlayerEquip(c.row);
        // A zero quality marks a row without fixed expectations; its card is still compared with
        // the catalogue below.
        if (c.quality) {
            EXPECT_EQ(row.quality, c.quality);
            EXPECT_EQ(row.pay, c.pay);
        }
        int starsShown = 0;
        for (const char* star : {"Image_108", "Image_108_0", "Image_108_0_1", "Image_108_0_1_2", "Image_108_0_1_2_3"})
            starsShown += widget(screen, star)->isVisible();
        EXPECT_EQ(starsShown, row.quality) << page;
        EXPECT_EQ(text(screen, "Label_106"), row.name) << page;
        EXPECT_EQ(text(screen, "BitmapLabel_118"), std::to_string(row.pay)) << page;
        EXPECT_EQ(text(screen, "Label_107"),
                  "Lv" + std::to_string(row.minLevel) + "/" + std::to_string(row.maxLevel));
        EXPECT_TRUE(widget(screen, "Image_119")->isVisible());
        auto* pages = dynamic_cast<engine::ui::PageView*>(widget(screen, "PageView_25"));
        // getPage() counts from zero while the cases count from one, so page 3 is index 2.
        auto* plane = dynamic_cast<PreviewPlayer*>(
            pages->getPage(std::size_t(page - 1))->getChildByTag(PlaneShowLayer::TAG_PLANE));
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->bodyId(), c.body) << page;
    }
    EXPECT_EQ(text(screen, "Label_106"), dataProp::getPlayerEquip(37)->name);
    // Page 3's card: row 4.
    turn(screen, "Button_3");
    // Two steps back from page 5, where the loop ended, give page 3.
    turn(screen, "Button_3");
    EXPECT_EQ(text(screen, "Label_106"), "Brilliant Glory");
    EXPECT_EQ(text(screen, "BitmapLabel_118"), "400");
    EXPECT_EQ(text(screen, "Label_27_0_2_3_0"), "414/s");
    game.step(200);
    shot("showcase");
}

TEST_F(Showcase, PurchasesExactOneShortAndTwiceOnOnePage) {
    setCurrencies(100, 399, 0);
    engine::Node* screen = open(0);
    turn(screen, "Button_4"); // page 3, row 4 for 400
    press(widget(screen, "Button_1"), 30);
    EXPECT_TRUE(showsText(screen, "Need 400 diamonds"));
    EXPECT_EQ(depotCount(4), 0);
    EXPECT_EQ(rec().diamond, 399);
    // The notice is the screen's last child; it is taken away before the next purchase.
    screen->getChildren().back()->removeFromParent();
    game.step();
    setCurrencies(100, 800, 0);
    // 800 diamonds pay for exactly two planes at 400, so both presses must buy and leave nothing.
    press(widget(screen, "Button_1"), 5);
    press(widget(screen, "Button_1"), 5);
    EXPECT_EQ(depotCount(4), 2);
    EXPECT_EQ(rec().diamond, 0);
    EXPECT_EQ(engine::services().settings->getInt(GAME_KEY.DIAMOND_NUM, -1), 0);
    // Reloading proves that both planes reached the save and not just the record in memory.
    dataUser::load();
    EXPECT_EQ(depotCount(4), 2);
    // Page 4 sells row 9 for 3000.
    setCurrencies(100, 3000, 0);
    turn(screen, "Button_4");
    press(widget(screen, "Button_1"), 5);
    EXPECT_EQ(depotCount(9), 1);
    // Page 4 previews body 7 but sells row 9, so the previewed body must not land in the depot.
    EXPECT_EQ(depotCount(7), 0);
    EXPECT_EQ(rec().diamond, 0);
}

TEST_F(Showcase, TheEndPagesLeadHome) {
    // open(1) starts on the last page, so a single press forward leaves the showcase.
    engine::Node* screen = open(1);
    EXPECT_EQ(text(screen, "Label_106"), dataProp::getPlayerEquip(37)->name);
    turn(screen, "Button_4");
    EXPECT_EQ(find(PlaneShowLayer::NODE_NAME), nullptr);
    EXPECT_NE(game.scene()->getChildByTag(2), nullptr);
    EXPECT_EQ(game.scene()->getChildByTag(2)->getName(), "newIndex");
}

} // namespace
