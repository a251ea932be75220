// Layout files: a good file builds the tree it describes; a faulty one gives null and one line naming
// the file and the widget; lookups by name and path, a name used twice, and a missing name.
#include "TempDir.h"
#include "UiFixture.h"
#include "engine/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include <fstream>
#include <sstream>

using namespace engine;
using namespace engine::ui;

namespace {

// Every test runs on a fresh fixture with its own temporary directory, and that directory is the
// one search path given. A relative name such as "ui/dialog.json" therefore resolves to what the
// test wrote itself, and a picture it never wrote counts as missing.
struct LayoutFiles : ::testing::Test {
    TempDir dir;
    void SetUp() override { services().files.setSearchPaths({dir.path}); }
};

// A dialog whose button sits two panels down, so a fault in it has a path to name.
std::string dialogWith(const std::string& buttonFields) {
    // The fields are pasted in right after a comma, so `buttonFields` must hold at least one
    // complete JSON field, with no comma before or after it. The closing brackets end the button,
    // Panel_1, Panel_21 and the file object, which makes the button's path
    // Panel_21/Panel_1/Button_3.
    return R"({"root": {"type": "panel", "name": "Panel_21", "children": [
                {"type": "panel", "name": "Panel_1", "children": [
                  {"type": "text", "name": "Label_21", "text": "20"},
                  {"type": "button", "name": "Button_3", "normal": "#btn.png", )" +
           buttonFields + R"(}]}]}})";
}

// One faulty file and what its report must say. `name` also becomes the suffix of the generated
// test name, so it has to be unique and made of letters, digits or underscores.
struct FaultCase {
    const char* name;
    std::string text;
    std::vector<std::string> lineHolds; // every piece must appear in the one line
};

// GoogleTest finds this overload through the argument's namespace and prints the short name, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the plain fixture, so faulty files are looked up through the same search
// path as good ones.
struct LayoutFaults : LayoutFiles, ::testing::WithParamInterface<FaultCase> {};

TEST_P(LayoutFaults, GiveNullAndOneLineNamingTheFileAndTheWidget) {
    const FaultCase& c = GetParam();
    dir.write("ui/dialog.json", c.text);
    // Capturing has to start before the load, or the line the loader prints would be missed.
    ConsoleCapture console;
    WidgetPtr root = loadLayout("ui/dialog");
    auto lines = console.lines();
    EXPECT_EQ(root, nullptr);
    // Stops the test on a wrong count, because the checks below index `lines[0]`, which does not
    // exist in an empty vector.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    // The load asked for "ui/dialog" without an extension; the report must give the name with
    // ".json" added.
    EXPECT_NE(lines[0].find("ui/dialog.json"), std::string::npos) << lines[0];
    // The pieces are looked for separately, so their order and the wording between them are free
    // to change.
    for (const std::string& piece : c.lineHolds)
        EXPECT_NE(lines[0].find(piece), std::string::npos) << lines[0];
}

// Widgets are named by their path from the root. One without a name goes by its place among its
// siblings, counted from 0: the text in "unnamedWidgetByPlace" is the second child of P, hence
// P/[1]. An unnamed root is called "root", hence root/x in "typeMissing". Cases that fail before
// there is a widget to name check only the message. "nestedTooDeep" puts its 100000 brackets
// inside a "comment" field, so the depth limit has to hold there too.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutFaults,
    ::testing::Values(
        FaultCase{"edgeUnknown", dialogWith(R"("edge": "left")"), {"Panel_21/Panel_1/Button_3", "\"edge\""}},
        FaultCase{"sizePercentNegative", dialogWith(R"("sizePercent": [1, -1])"),
                  {"Panel_21/Panel_1/Button_3", "\"sizePercent\""}},
        FaultCase{"malformedJson", R"({"root": {"type": "panel", "name": "Panel_21",)", {"not valid JSON"}},
        FaultCase{"notAnObject", "[1, 2]", {"\"root\""}},
        FaultCase{"nestedTooDeep",
                  R"({"root": {"type": "panel", "name": "P", "comment": )" + std::string(100000, '[') +
                      std::string(100000, ']') + "}}",
                  {"nested deeper than 64 levels"}},
        FaultCase{"noRoot", R"({"roots": {}})", {"unknown field \"roots\""}},
        FaultCase{
            "unknownType",
            R"({"root": {"type": "panel", "name": "Panel_21", "children": [{"type": "buton", "name": "Button_3"}]}})",
            {"Panel_21/Button_3", "unknown widget type \"buton\""}},
        FaultCase{"typeMissing",
                  R"({"root": {"type": "panel", "children": [{"name": "x"}]}})",
                  {"root/x", "\"type\" is required"}},
        FaultCase{"positionNotAPair",
                  dialogWith(R"("position": "left")"),
                  {"Panel_21/Panel_1/Button_3", "\"position\" must be [x, y]"}},
        FaultCase{"titleSizeAText",
                  dialogWith(R"("titleSize": "big")"),
                  {"Panel_21/Panel_1/Button_3", "\"titleSize\" must be a number"}},
        FaultCase{"colourOutOfRange",
                  dialogWith(R"("color": [300, 0, 0])"),
                  {"Panel_21/Panel_1/Button_3", "\"color\""}},
        FaultCase{"misspeltField",
                  dialogWith(R"("postion": [1, 2])"),
                  {"Panel_21/Panel_1/Button_3", "unknown field \"postion\""}},
        FaultCase{
            "unnamedWidgetByPlace",
            R"({"root": {"type": "panel", "name": "P", "children": [{"type": "panel"}, {"type": "text", "text": 5}]}})",
            {"P/[1]", "\"text\" must be a text"}},
        FaultCase{"badChoice",
                  R"({"root": {"type": "loadingBar", "name": "bar", "image": "x.png", "direction": "up"}})",
                  {"bar", "\"direction\" must be one of"}},
        FaultCase{
            "sizeOnText", R"({"root": {"type": "text", "name": "t", "size": [10, 10]}})", {"t", "areaSize"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Exactly one line is expected here as well, so the failed lookup must not be reported a second
// time by another layer.
TEST_F(LayoutFiles, UnreadableFileIsNamed) {
    ConsoleCapture console;
    EXPECT_EQ(loadLayout("ui/nothing_here"), nullptr);
    auto lines = console.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ui/nothing_here"), std::string::npos) << lines[0];
}

TEST_F(LayoutFiles, GoodFileBuildsTheTreeItDescribes) {
    dir.write("ui/bar.json", R"({"comment": "top bar", "root": {
        "type": "panel", "name": "root", "size": [640, 200], "touch": true, "backgroundColor": [0, 0, 0, 100],
        "children": [
          {"type": "panel", "name": "bar_top", "position": [10, 20], "size": [300, 100], "z": 2, "tag": 7,
           "scale": [1, 0.5], "rotation": 30, "opacity": 128, "color": [255, 0, 0], "anchor": [0.5, 1],
           "children": [
             {"type": "text", "name": "label_coins", "text": "123", "fontSize": 20, "align": "right"},
             {"type": "loadingBar", "name": "ProgressBar_vits", "image": "missing.png", "percent": 140}
           ]},
          {"type": "panel", "name": "bar_btn", "visible": false, "children": [
             {"type": "text", "name": "label_coins", "text": "other"},
             {"type": "button", "name": "btn_shop", "normal": "missing.png", "titleText": "Shop", "enabled": false}
          ]},
          {"type": "listView", "name": "list", "size": [200, 100], "itemMargin": 4, "children": [
             {"type": "panel", "name": "row", "size": [200, 30]}, {"type": "panel", "name": "row", "size": [200, 30]}
          ]},
          {"type": "pageView", "name": "pages", "size": [100, 50], "pages": [{"type": "panel"}, {"type": "panel"}]}
        ]}})");
    ConsoleCapture console;
    WidgetPtr root = loadLayout("ui/bar"); // the extension is optional
    std::vector<std::string> lines;
    // Keeps only lines that start with "layout ", since `rfind` from position 0 can match nowhere
    // else. Other output during the load then does not upset the count of two.
    for (auto& l : console.lines())
        if (l.rfind("layout ", 0) == 0) lines.push_back(l);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getLayoutFile(), "ui/bar.json");
    EXPECT_TRUE(root->isTouchEnabled());
    // The two missing pictures are told, naming their widgets; the layout still loads.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    // The reports come in file order: the bar inside bar_top is described before the button inside
    // bar_btn.
    EXPECT_NE(lines[0].find("ui/bar.json: widget root/bar_top/ProgressBar_vits"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("ui/bar.json: widget root/bar_btn/btn_shop"), std::string::npos) << lines[1];

    // A cast of null is null, so the one assertion below covers both a missing widget and one of
    // the wrong type.
    auto* top = dynamic_cast<Panel*>(seekWidgetByName(root, "bar_top"));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->getPosition(), (Vec2{10, 20}));
    EXPECT_EQ(top->getContentSize(), (Size{300, 100}));
    EXPECT_EQ(top->getAnchorPoint(), (Vec2{0.5f, 1}));
    EXPECT_EQ(top->getLocalZOrder(), 2);
    EXPECT_EQ(top->getTag(), 7);
    EXPECT_EQ(top->getScaleY(), 0.5f);
    EXPECT_EQ(top->getRotation(), 30);
    EXPECT_EQ(top->getOpacity(), 128);
    EXPECT_EQ(top->getColor(), (Color3B{255, 0, 0}));
    // The root turns touch on and bar_top says nothing about it, so the flag is not passed down to
    // children.
    EXPECT_FALSE(top->isTouchEnabled());
    auto* bar = seekWidget<LoadingBar>(root, "ProgressBar_vits");
    ASSERT_TRUE(bar);
    // The file asks for 140, which is clamped to 100 without a report.
    EXPECT_EQ(bar->getPercent(), 100);
    auto* shop = seekWidget<Button>(root, "btn_shop");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->getTitleText(), "Shop");
    EXPECT_FALSE(shop->isEnabled());
    // Being hidden does not take a widget out of the lookup.
    EXPECT_FALSE(seekWidgetByName(root, "bar_btn")->isVisible());
    auto* list = seekWidget<ListView>(root, "list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getItems().size(), 2u);
    // Two rows of 30 and one margin of 4 need only 64, less than the list's height of 100, so the
    // inner container keeps the list's own size.
    EXPECT_EQ(list->getInnerContainerSize(), (Size{200, 100}));
    auto* pages = seekWidget<PageView>(root, "pages");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->getPages().size(), 2u);
    // The pages give no size in the file and take that of the page view.
    EXPECT_EQ(pages->getPage(1)->getContentSize(), (Size{100, 50}));
}

TEST_F(LayoutFiles, ANameUsedTwiceIsToldApartByItsPathAndAMissingNameIsReportedOnce) {
    dir.write("ui/twice.json", R"({"root": {"type": "panel", "name": "root", "children": [
        {"type": "panel", "name": "bar_top", "children": [
          {"type": "panel", "name": "inner", "children": [{"type": "text", "name": "label_coins", "text": "top"}]}]},
        {"type": "panel", "name": "bar_btn", "children": [{"type": "text", "name": "label_coins", "text": "btn"}]}
    ]}})");
    WidgetPtr root = loadLayout("ui/twice.json");
    ASSERT_TRUE(root);
    struct Case {
        const char* query;
        const char* text; // null: not found
    };
    // Each missing query appears once in this table, because a repeated one would print nothing
    // and fail the count below.
    const Case cases[] = {
        {"label_coins", "top"},         // depth first: the first one
        {"bar_top/label_coins", "top"}, // each name below the one before, at any depth
        {"bar_btn/label_coins", "btn"}, // the path picks the second
        {"root/bar_btn/label_coins", "btn"},
        {"bar_btn/inner", nullptr}, // not below bar_btn
        {"inner/bar_top", nullptr}, // only downwards
    };
    for (const Case& c : cases) {
        // A new capture for each query ties the lines to that query alone.
        ConsoleCapture console;
        auto* t = seekWidget<Text>(root, c.query);
        auto lines = console.lines();
        if (!c.text) {
            EXPECT_EQ(t, nullptr) << c.query;
            ASSERT_EQ(lines.size(), 1u) << c.query;
            // The null above proves little, as inner and bar_top are panels and would fail the
            // cast to Text even if found. This exact line shows that the lookup itself failed, and
            // that it quotes the whole query.
            EXPECT_EQ(lines[0], std::string("widget not found: ") + c.query + " in ui/twice.json");
            continue;
        }
        ASSERT_TRUE(t) << c.query;
        EXPECT_EQ(t->getString(), c.text) << c.query;
        EXPECT_TRUE(lines.empty()) << c.query;
    }
    // A missing name: one line the first time, silence after; a widget of another type is null too.
    ConsoleCapture console;
    EXPECT_EQ(seekWidgetByName(root, "label_gems"), nullptr);
    EXPECT_EQ(seekWidgetByName(root, "label_gems"), nullptr);
    // Found from inside the tree, the layout is still named.
    EXPECT_EQ(seekWidgetByName(seekWidgetByName(root, "bar_btn"), "label_diamonds"), nullptr);
    // The path leads to an existing Text, so this is a failed type, not a failed search; it still
    // earns a line of its own.
    EXPECT_EQ(seekWidget<Button>(root, "bar_btn/label_coins"), nullptr);
    auto lines = console.lines();
    // Four lookups failed but three lines are due: the second search for label_gems is silent.
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "widget not found: label_gems in ui/twice.json");
    EXPECT_EQ(lines[1], "widget not found: label_diamonds in ui/twice.json");
    EXPECT_NE(lines[2].find("bar_btn/label_coins"), std::string::npos) << lines[2];
}

// Ties the documentation to the loader: the first JSON block in the document must load and keep
// the widget names looked up below.
TEST_F(LayoutFiles, TheDocumentedExampleLoads) {
    std::ifstream doc(TEST_DATA_DIR "/../../docs/ui-layouts.md");
    ASSERT_TRUE(doc);
    std::stringstream all;
    all << doc.rdbuf();
    std::string text = all.str();
    auto start = text.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the opening fence, which is three backticks, "json" and a newline: 8 characters.
    start += 8;
    // The search for the closing fence starts after the opening one, and `substr` wants a length,
    // so the start is subtracted from the position found.
    std::string json = text.substr(start, text.find("```", start) - start);
    ConsoleCapture console; // its pictures do not exist here
    WidgetPtr root = loadLayoutFromString(json, "example");
    console.lines();
    ASSERT_TRUE(root);
    EXPECT_TRUE(seekWidget<Button>(root, "Panel_1/Button_3"));
    EXPECT_TRUE(seekWidget<TextAtlas>(root, "Label_21"));
    EXPECT_EQ(seekWidget<ListView>(root, "ListView_8")->getItems().size(), 1u);
    EXPECT_EQ(seekWidget<PageView>(root, "PageView_25")->getPages().size(), 2u);
}

// A layout drawn for 960 on a taller screen: the veil covers the whole root, the dialog's panel stays
// in the middle, the top bar at the top and the bottom button at the bottom, through nested resizes.
TEST_F(LayoutFiles, WidgetsFollowTheirParentWhenItIsResized) {
    dir.write("ui/tall.json", R"({"root": {"type": "panel", "name": "root", "size": [640, 960], "children": [
        {"type": "panel", "name": "veil", "size": [640, 960], "sizePercent": [1, 1], "children": [
          {"type": "panel", "name": "dialog", "size": [500, 400], "anchor": [0.5, 0.5],
           "position": [320, 480], "edge": "middle", "children": [
             {"type": "panel", "name": "title", "size": [500, 60], "position": [0, 340], "edge": "top"}]}]},
        {"type": "panel", "name": "half", "size": [100, 100], "sizePercent": [0.5, 0]},
        {"type": "panel", "name": "bar", "size": [640, 80], "position": [0, 880], "edge": "top"},
        {"type": "panel", "name": "button", "size": [200, 80], "position": [220, 20]}]}})");
    WidgetPtr root = loadLayout("ui/tall");
    ASSERT_TRUE(root);
    auto* half = seekWidget<Panel>(root, "half");
    // A share of 0.5 of the root's 640 gives 320 as soon as the file is loaded. The share of 0 for
    // the height leaves that axis at its own 100.
    EXPECT_EQ(half->getContentSize().width, 320);
    EXPECT_EQ(half->getContentSize().height, 100);

    struct Case {
        float height;
        float barY, dialogY;
    };
    // The bar starts 80 below the top (960 - 880) and keeps that gap: 1386 - 80 = 1306, 853 - 80 =
    // 773. The dialog starts at the exact middle and stays there: 1386 / 2 = 693, 853 / 2 = 426.5.
    // The same tree is resized each time, so the return to 960 must give the file's own positions
    // back, with no drift built up on the way.
    for (const Case& c : {Case{1386, 1306, 693}, Case{853, 773, 426.5f}, Case{960, 880, 480}}) {
        SCOPED_TRACE(c.height);
        root->setContentSize({640, c.height});
        auto* veil = seekWidget<Panel>(root, "veil");
        // The dialog hangs below the veil, not the root, so it can only move if the veil takes the
        // new height and passes the change on.
        EXPECT_EQ(veil->getContentSize().height, c.height);
        EXPECT_EQ(veil->getContentSize().width, 640);
        EXPECT_FLOAT_EQ(seekWidget<Panel>(root, "bar")->getPositionY(), c.barY);
        EXPECT_FLOAT_EQ(seekWidget<Panel>(root, "dialog")->getPositionY(), c.dialogY);
        // Without an "edge" the position is left alone, which keeps the button 20 above the
        // bottom.
        EXPECT_EQ(seekWidget<Panel>(root, "button")->getPositionY(), 20);
        EXPECT_EQ(seekWidget<Panel>(root, "title")->getPositionY(), 340); // its parent kept its size
    }
}

} // namespace
