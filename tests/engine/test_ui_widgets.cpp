// Widget behaviour under touches: buttons click only on a release inside while usable, a list tells a
// drag from a tap, loading bars clamp, page views report their turns.
#include "UiFixture.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextField.h"
#include <cmath>

using namespace engine;
using namespace engine::ui;

namespace {

using Events = std::vector<TouchEventType>;

// A 100 × 50 button centred at (200, 300), logging its events and clicks.
struct ButtonScene : UiScene {
    std::shared_ptr<Button> button = Button::create();
    Events events;
    int clicks = 0;
    ButtonScene() {
        button->setContentSize({100, 50});
        button->setPosition(200, 300);
        button->addTouchEventListener([this](Widget*, TouchEventType t) { events.push_back(t); });
        button->addClickEventListener([this](Widget*) { ++clicks; });
        scene->addChild(button);
    }
};

struct ButtonCase {
    const char* name;
    bool enabled, visible;
    Vec2 down, up;
    int clicks;
    Events events;
    bool reachesBelow; // the touch reaches a listener under the button
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

struct ButtonTouch : ButtonScene, ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTouch, ClicksOnlyOnAReleaseInsideWhileUsable) {
    const ButtonCase& c = GetParam();
    // Something under the button that would hear what the button lets through.
    bool below = false;
    auto under = EventListenerTouchOneByOne::create();
    under->onTouchBegan = [&](const Touch&) { return below = true; };
    auto back = Node::create();
    scene->addChild(back, -1);
    eventDispatcher().addEventListenerWithSceneGraphPriority(under, back.get());

    button->setEnabled(c.enabled);
    button->setVisible(c.visible);
    touch(TouchPhase::Began, c.down);
    touch(TouchPhase::Moved, c.up);
    touch(TouchPhase::Ended, c.up);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(below, c.reachesBelow);
    EXPECT_FALSE(button->isHighlighted());
}

using T = TouchEventType;
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTouch,
    ::testing::Values(
        ButtonCase{
            "releaseInside", true, true, {200, 300}, {240, 320}, 1, {T::Began, T::Moved, T::Ended}, false},
        ButtonCase{"releaseOutside",
                   true,
                   true,
                   {200, 300},
                   {260, 300},
                   0,
                   {T::Began, T::Moved, T::Canceled},
                   false},
        ButtonCase{"edgeIsInside",
                   true,
                   true,
                   {150.5f, 275.5f},
                   {150.5f, 275.5f},
                   1,
                   {T::Began, T::Moved, T::Ended},
                   false},
        ButtonCase{"beganOutside", true, true, {260, 300}, {200, 300}, 0, {}, true},
        ButtonCase{"disabled", false, true, {200, 300}, {200, 300}, 0, {}, true},
        ButtonCase{"hidden", true, false, {200, 300}, {200, 300}, 0, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonScene, TouchFlagOffLetsTouchesThroughAndHiddenParentHidesTheButton) {
    button->setTouchEnabled(false);
    tap({200, 300});
    EXPECT_EQ(clicks, 0);
    button->setTouchEnabled(true);
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
    // Removed and put back: it takes touches again.
    auto keep = std::static_pointer_cast<Button>(button);
    button->removeFromParent();
    auto holder = Node::create();
    scene->addChild(holder);
    holder->addChild(keep);
    tap({200, 300});
    EXPECT_EQ(clicks, 2);
    holder->setVisible(false);
    tap({200, 300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonScene, NotBrightShowsTheDisabledLookButStillClicks) {
    button->setBright(false);
    EXPECT_EQ(button->currentLook(), 2);
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
    button->setBright(true);
    touch(TouchPhase::Began, {200, 300});
    EXPECT_EQ(button->currentLook(), 1);
    touch(TouchPhase::Ended, {200, 300});
    EXPECT_EQ(button->currentLook(), 0);
}

TEST_F(ButtonScene, ClickHandlerMayRemoveTheButton) {
    button->addClickEventListener([this](Widget* w) {
        ++clicks;
        w->removeFromParent();
    });
    tap({200, 300});
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getParent(), nullptr);
}

// A handler that rewires its own widget replaces the closure that is running; what that closure holds
// must live until it returns.
TEST_F(ButtonScene, HandlerThatRewiresItsWidgetFinishesWithWhatItHolds) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    bool aliveAfterTouchRewire = false, aliveAfterClickRewire = false;
    button->addTouchEventListener([held, watch, &aliveAfterTouchRewire](Widget* w, TouchEventType t) {
        if (t != TouchEventType::Ended) return;
        w->addTouchEventListener([](Widget*, TouchEventType) {});
        aliveAfterTouchRewire = !watch.expired() && *held == 7;
    });
    button->addClickEventListener([this, held = std::move(held), watch, &aliveAfterClickRewire](Widget* w) {
        static_cast<Button*>(w)->addClickEventListener([this](Widget*) { ++clicks; });
        aliveAfterClickRewire = !watch.expired() && *held == 7;
    });
    tap({200, 300});
    EXPECT_TRUE(aliveAfterTouchRewire);
    EXPECT_TRUE(aliveAfterClickRewire);
    tap({200, 300});
    EXPECT_EQ(clicks, 1); // the new handler took over
}

TEST_F(UiScene, CheckBoxFlipsOnReleaseInsideAndReportsTheNewState) {
    auto box = CheckBox::create();
    box->setContentSize({40, 40});
    box->setPosition(100, 100);
    std::vector<CheckBoxEventType> seen;
    box->addEventListener([&](CheckBox*, CheckBoxEventType t) { seen.push_back(t); });
    scene->addChild(box);
    tap({100, 100});
    EXPECT_TRUE(box->isSelected());
    drag({100, 100}, {200, 100}); // let go outside: no change
    tap({100, 100});
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(seen,
              (std::vector<CheckBoxEventType>{CheckBoxEventType::Selected, CheckBoxEventType::Unselected}));
    box->setSelected(true); // no event
    EXPECT_EQ(seen.size(), 2u);
}

// --- list view ----------------------------------------------------------------------------------

// A 200 × 300 list at (100, 100) with ten 200 × 80 rows, each a button, 10 apart.
struct ListScene : UiScene {
    std::shared_ptr<ListView> list = ListView::create();
    std::vector<int> clicked;
    std::vector<Events> rowEvents = std::vector<Events>(10);
    ListScene() {
        list->setContentSize({200, 300});
        list->setPosition(100, 100);
        list->setItemsMargin(10);
        list->setInertiaScrollEnabled(false);
        for (int i = 0; i < 10; ++i) {
            auto row = Button::create();
            row->setContentSize({200, 80});
            row->addClickEventListener([this, i](Widget*) { clicked.push_back(i); });
            row->addTouchEventListener([this, i](Widget*, TouchEventType t) { rowEvents[i].push_back(t); });
            list->pushBackCustomItem(row);
        }
        scene->addChild(list);
    }
    // Row i's centre on screen.
    Vec2 rowCentre(int i) const {
        Widget* row = list->getItem(std::size_t(i));
        return row->convertToWorldSpace({100, 40});
    }
};

TEST_F(ListScene, ItemsStackFromTheTopWithTheMargin) {
    EXPECT_EQ(list->getInnerContainerSize(), (Size{200, 10 * 80 + 9 * 10}));
    // The first row's top is the list's top (y 400); the next one starts 90 lower.
    EXPECT_EQ(rowCentre(0), (Vec2{200, 360}));
    EXPECT_EQ(rowCentre(1), (Vec2{200, 270}));
    list->removeItem(0);
    EXPECT_EQ(list->getItems().size(), 9u);
    EXPECT_EQ(rowCentre(0), (Vec2{200, 360}));
    list->removeAllItems();
    EXPECT_EQ(list->getInnerContainerSize(), (Size{200, 300}));
}

TEST_F(ListScene, ATapClicksTheRowAndADragScrollsWithoutClicking) {
    tap(rowCentre(1));
    EXPECT_EQ(clicked, (std::vector<int>{1}));

    // A short wobble stays a tap.
    Vec2 p = rowCentre(0);
    drag(p, p + Vec2{0, 6});
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));

    // Drag up by 150: the list scrolls by as much, and the row under the finger is cancelled, not clicked.
    Vec2 start = rowCentre(2);
    Vec2 before = list->getInnerContainerPosition();
    rowEvents[2].clear();
    drag(start, start + Vec2{0, 150});
    EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
    EXPECT_EQ(list->getInnerContainerPosition().y - before.y, 150);
    ASSERT_FALSE(rowEvents[2].empty());
    EXPECT_EQ(rowEvents[2].front(), TouchEventType::Began);
    EXPECT_EQ(rowEvents[2].back(), TouchEventType::Canceled);
    EXPECT_EQ(std::count(rowEvents[2].begin(), rowEvents[2].end(), TouchEventType::Ended), 0);

    // The scroll stops at the end of the list.
    drag({200, 150}, {200, 2150});
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    list->jumpToTop();
    EXPECT_EQ(list->getInnerContainerPosition().y, 300 - 890);
}

TEST_F(ListScene, RowsScrolledOutOfTheWindowTakeNoTouches) {
    // Row 4 lies below the window (its centre at y 0), outside the clip.
    Vec2 hidden = rowCentre(4);
    ASSERT_LT(hidden.y, 100);
    tap(hidden);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ListScene, InertiaCarriesTheListOnAfterAFlick) {
    list->setInertiaScrollEnabled(true);
    Vec2 start = rowCentre(1);
    drag(start, start + Vec2{0, 100}, 4);
    float released = list->getInnerContainerPosition().y;
    frames(60);
    EXPECT_GT(list->getInnerContainerPosition().y, released + 50);
    float settled = list->getInnerContainerPosition().y;
    frames(60);
    EXPECT_EQ(list->getInnerContainerPosition().y, settled);
}

// --- loading bar ------------------------------------------------------------------------------------

TEST(LoadingBar, PercentIsClampedToTheRange) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {37.5f, 37.5f}, {100, 100}, {250, 100}, {NAN, 0}, {INFINITY, 100}};
    auto bar = LoadingBar::create();
    for (const Case& c : cases) {
        bar->setPercent(c.in);
        EXPECT_EQ(bar->getPercent(), c.out) << c.in;
    }
}

// --- page view -------------------------------------------------------------------------------------

// Four 300 × 200 pages at (0, 0).
struct PageScene : UiScene {
    std::shared_ptr<PageView> view = PageView::create();
    std::vector<int> turns; // the current index at each turn event
    PageScene() {
        view->setContentSize({300, 200});
        for (int i = 0; i < 4; ++i)
            view->addPage(Panel::create());
        view->addEventListener(
            [this](PageView* v, PageViewEventType) { turns.push_back(v->getCurrentPageIndex()); });
        scene->addChild(view);
    }
};

TEST_F(PageScene, ADragPastAFifthTurnsThePageAndReportsWhenSettled) {
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_EQ(view->getPage(2)->getPosition(), (Vec2{600, 0}));
    drag({250, 100}, {150, 100}); // 100 of 300 to the left
    EXPECT_TRUE(turns.empty());   // still moving
    frames(PageView::SCROLL_FRAMES);
    EXPECT_EQ(turns, (std::vector<int>{1}));
    EXPECT_EQ(view->getInnerContainerPosition().x, -300);

    // A short drag settles back on the same page, which is reported too.
    drag({150, 100}, {200, 100});
    frames(PageView::SCROLL_FRAMES);
    EXPECT_EQ(turns, (std::vector<int>{1, 1}));
    EXPECT_EQ(view->getInnerContainerPosition().x, -300);

    // Dragging right past the first page goes nowhere.
    view->setCurrentPageIndex(0);
    drag({50, 100}, {250, 100});
    frames(PageView::SCROLL_FRAMES);
    EXPECT_EQ(turns, (std::vector<int>{1, 1, 0}));

    view->scrollToPage(3);
    frames(PageView::SCROLL_FRAMES - 1);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    frames(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 3);
    EXPECT_EQ(turns.back(), 3);
    view->scrollToPage(9); // clamped to the last page
    frames(PageView::SCROLL_FRAMES);
    EXPECT_EQ(view->getCurrentPageIndex(), 3);
}

} // namespace

namespace {

TEST(TextField, KeepsAtMostMaxLengthCharactersCountingUtf8AsOne) {
    auto field = TextField::create("Your name");
    field->setMaxLength(4);
    std::vector<TextFieldEventType> seen;
    field->addEventListener([&](TextField*, TextFieldEventType t) { seen.push_back(t); });
    struct Step {
        const char* insert; // null: delete backward
        const char* text;
    };
    const Step steps[] = {{"ab", "ab"},
                          {"\xC3\xA9", "ab\xC3\xA9"},
                          {"cdef", "ab\xC3\xA9"
                                   "c"},
                          {"x", "ab\xC3\xA9"
                                "c"},
                          {nullptr, "ab\xC3\xA9"},
                          {nullptr, "ab"}};
    for (const Step& s : steps) {
        if (s.insert)
            field->insertText(s.insert);
        else
            field->deleteBackward();
        EXPECT_EQ(field->getString(), s.text);
    }
    // The full field ignores the extra "x": no event for it.
    EXPECT_EQ(seen.size(), 5u);
    field->setString("");
    field->deleteBackward(); // nothing to delete: no event
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(field->getPlaceHolder(), "Your name");
    field->setString("too long a name");
    EXPECT_EQ(field->getString(), "too ");
}

} // namespace

// State that closures share holds its widgets through handles: once the widget is gone the handle is
// null, where a raw pointer would point at freed memory.
TEST(NodeRef, IsNullOnceItsNodeIsGoneAndReadsLikeThePointerBefore) {
    auto panel = Panel::create();
    auto button = Button::create();
    panel->addChild(button);
    struct Shared {
        engine::NodeRef<Widget> panel;
        engine::NodeRef<Button> button;
        engine::NodeRef<Widget> none;
    } s{panel.get(), button.get(), nullptr};
    EXPECT_EQ(s.panel.get(), panel.get());
    EXPECT_EQ(static_cast<Widget*>(s.panel), panel.get());
    s.button->setName("kept");
    EXPECT_EQ(button->getName(), "kept");
    EXPECT_FALSE(s.none);
    EXPECT_EQ(s.none.get(), nullptr);

    button->removeFromParent();
    button.reset();
    Node::releaseRemovedNodes();
    EXPECT_EQ(s.button.get(), nullptr);
    EXPECT_FALSE(s.button);
    EXPECT_TRUE(s.panel);
    auto held = s.panel.lock();
    panel.reset();
    EXPECT_TRUE(s.panel) << "lock() keeps it alive";
    held.reset();
    EXPECT_EQ(s.panel.get(), nullptr);
}
