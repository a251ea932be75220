// Every text of every menu screen and dialog fits where it is shown, in the game's fonts, at the three
// window sizes the layouts are made for: a button's title inside its button, a wrapped text inside its
// width, a text that starts inside a picture (a cell, a plate, a row) inside that picture's width, and
// every text on the screen.
#include "support/GameHarness.h"
#include "support/ScreenTour.h"

#include "display.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float SLACK = 1.5f;  // rounding of the glyph boxes
constexpr float OUTLINE = 4.f; // an outlined text is its outline wider on both sides than its wrap width

struct Box {
    float x0, y0, x1, y1;
    bool containsX(const Box& o) const { return o.x0 >= x0 - SLACK && o.x1 <= x1 + SLACK; }
    bool contains(const Box& o) const { return containsX(o) && o.y0 >= y0 - SLACK && o.y1 <= y1 + SLACK; }
    bool holds(engine::Vec2 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
};
std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

// Overlapping by more than the slack both ways.
bool overlap(const Box& a, const Box& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 2 * SLACK &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 2 * SLACK;
}
std::string toText(const Box& b) {
    std::ostringstream o;
    o << b;
    return o.str();
}

Box worldBox(const engine::Node& n, engine::Vec2 at, engine::Size s) {
    const engine::Vec2 a = n.convertToWorldSpace(at), b = n.convertToWorldSpace({at.x + s.width, at.y + s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
Box worldBox(const engine::Node& n) {
    return worldBox(n, {0, 0}, n.getContentSize());
}

// A text as drawn: its label, the node whose space it is drawn in and where its box starts there (the
// text widgets and button titles draw their label themselves, without making it a child).
struct Shown {
    const engine::Label* label;
    const engine::Node* space;
    engine::Vec2 origin;
    const engine::Node* layer = nullptr; // the scene's child it is shown in
};

// Where the label's glyphs are drawn: its texture placed in its box as the label places it.
Box inkBox(const Shown& t) {
    const engine::Label& l = *t.label;
    const float w = float(l.getTexture()->width()), h = float(l.getTexture()->height());
    const engine::Size box = l.getContentSize();
    float x = 0;
    if (l.getAlignment() == engine::TextAlign::Center) x = (box.width - w) / 2;
    if (l.getAlignment() == engine::TextAlign::Right) x = box.width - w;
    return worldBox(*t.space, {t.origin.x + x, t.origin.y + box.height - h}, {w, h});
}

std::string textOf(const engine::Label& l) {
    std::string t = l.getString();
    std::replace(t.begin(), t.end(), '\n', ' ');
    return "\"" + t + "\"";
}

void visit(const engine::Node& n, std::vector<Shown>& out) {
    if (!n.isVisible() || n.getOpacity() == 0) return;
    if (auto* l = dynamic_cast<const engine::Label*>(&n); l && l->getTexture()) {
        out.push_back({l, l, {0, 0}});
    }
    if (auto* t = dynamic_cast<const engine::ui::Text*>(&n)) {
        auto& l = const_cast<engine::ui::Text*>(t)->getLabel();
        if (l.getTexture()) out.push_back({&l, t, {0, 0}});
    }
    if (auto* b = dynamic_cast<const engine::ui::Button*>(&n); b && !b->getTitleText().empty()) {
        auto& l = const_cast<engine::ui::Button*>(b)->getTitleRenderer();
        const engine::Size bs = b->getContentSize(), ls = l.getContentSize();
        if (l.getTexture()) out.push_back({&l, b, {bs.width / 2 - ls.width / 2, bs.height / 2 - ls.height / 2}});
    }
    for (const auto& c : n.getChildren())
        visit(*c, out);
}

// Cut away by a list or scroll view it lies in.
bool scrolledAway(const Shown& t) {
    const Box ink = inkBox(t);
    for (const engine::Node* p = t.space->getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<const engine::ui::Widget*>(p); w && w->isClippingEnabled()) {
            const Box view = worldBox(*w);
            if (ink.y1 <= view.y0 || ink.y0 >= view.y1 || ink.x1 <= view.x0 || ink.x0 >= view.x1) return true;
        }
    return false;
}

// What a list or scroll view lets show of the text.
Box shownPart(const Shown& t) {
    Box ink = inkBox(t);
    for (const engine::Node* p = t.space->getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<const engine::ui::Widget*>(p); w && w->isClippingEnabled()) {
            const Box view = worldBox(*w);
            ink = {std::max(ink.x0, view.x0), std::max(ink.y0, view.y0), std::min(ink.x1, view.x1),
                   std::min(ink.y1, view.y1)};
        }
    return ink;
}

// The faults of one label, empty when it fits.
std::string faults(const Shown& t, const Box& screen) {
    std::ostringstream out;
    const engine::Label& l = *t.label;
    const Box ink = inkBox(t);
    // Inside a list or scroll view the view cuts what is scrolled away; what it shows must fit.
    bool clipped = false;
    for (const engine::Node* p = t.space->getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<const engine::ui::Widget*>(p); w && w->isClippingEnabled()) {
            clipped = true;
        }
    if (!clipped && !screen.contains(ink)) out << textOf(l) << " " << ink << " leaves the screen " << screen << "\n";
    const engine::Size area = l.getDimensions();
    if (area.width > 0 && ink.x1 - ink.x0 > area.width + OUTLINE)
        out << textOf(l) << " is " << ink.x1 - ink.x0 << " wide in a wrap width of " << area.width << "\n";
    bool inButton = false;
    for (const engine::Node* p = t.space; p && !inButton; p = p->getParent())
        if (auto* b = dynamic_cast<const engine::ui::Button*>(p)) {
            inButton = true;
            if (!worldBox(*b).containsX(ink))
                out << textOf(l) << " " << ink << " runs past its button " << b->getName() << " " << worldBox(*b)
                    << "\n";
        }
    if (inButton) return out.str();
    // A text that starts inside a picture keeps inside its width.
    const engine::Vec2 start = t.space->convertToWorldSpace({t.origin.x, t.origin.y + l.getContentSize().height / 2});
    for (const engine::Node* p = t.space->getParent(); p; p = p->getParent())
        if (auto* img = dynamic_cast<const engine::ui::ImageView*>(p)) {
            const Box box = worldBox(*img);
            if (!box.holds(start)) continue;
            if (!box.containsX(ink))
                out << textOf(l) << " " << ink << " runs out of " << img->getName() << " " << box << "\n";
            break;
        }
    return out.str();
}

struct Window {
    int w, h;
};
const Window WINDOWS[] = {{540, 960}, {540, 1170}, {768, 1024}};

class TextFit : public ::testing::TestWithParam<Window> {};

TEST_P(TextFit, EveryTextOfEveryMenuFitsItsBox) {
    const Window win = GetParam();
    GameHarness game(win.w, win.h);
    screenTour::startWithRecord(game);
    const Box screen{0, 0, display::width, display::height};
    for (const auto& stop : screenTour::menus()) {
        SCOPED_TRACE(stop.name);
        screenTour::enterHome(game);
        stop.open(game);
        game.step(60);
        game.draw(); // texts are set in their fonts when first drawn
        std::vector<Shown> labels;
        for (const auto& layer : game.scene()->getChildren()) {
            const std::size_t from = labels.size();
            visit(*layer, labels);
            for (std::size_t i = from; i < labels.size(); ++i)
                labels[i].layer = layer.get();
        }
        std::erase_if(labels, [](const Shown& t) { return scrolledAway(t); });
        EXPECT_FALSE(labels.empty());
        std::string all;
        std::vector<Box> inks;
        for (const auto& l : labels) {
            all += faults(l, screen);
            inks.push_back(shownPart(l));
        }
        // No text runs into a button it is not on.
        std::vector<std::pair<const engine::Node*, Box>> buttons;
        std::function<void(const engine::Node&, const engine::Node*)> findButtons = [&](const engine::Node& n,
                                                                                       const engine::Node* layer) {
            if (!n.isVisible()) return;
            // A check box counts as a button: its tick must show beside any text. What a list or scroll view
            // cuts away of either is not there to run into.
            if (dynamic_cast<const engine::ui::Button*>(&n) || dynamic_cast<const engine::ui::CheckBox*>(&n)) {
                Box b = worldBox(n);
                for (const engine::Node* p = n.getParent(); p; p = p->getParent())
                    if (auto* w = dynamic_cast<const engine::ui::Widget*>(p); w && w->isClippingEnabled()) {
                        const Box view = worldBox(*w);
                        b = {std::max(b.x0, view.x0), std::max(b.y0, view.y0), std::min(b.x1, view.x1),
                             std::min(b.y1, view.y1)};
                    }
                if (b.x1 > b.x0 && b.y1 > b.y0) buttons.push_back({&n, b});
            }
            for (const auto& c : n.getChildren())
                findButtons(*c, layer);
        };
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (i == 0 || labels[i].layer != labels[i - 1].layer) {
                buttons.clear();
                findButtons(*labels[i].layer, labels[i].layer);
            }
            for (const auto& [b, box] : buttons) {
                bool own = false;
                for (const engine::Node* p = labels[i].space; p && !own; p = p->getParent())
                    own = p == b;
                if (!own && overlap(inks[i], box))
                    all += textOf(*labels[i].label) + " " + toText(inks[i]) + " runs into the button " +
                           b->getName() + " " + toText(box) + "\n";
            }
        }
        // No bitmap-font text (a card's name, its kind and values) runs into a picture beside it (the stars).
        std::function<void(const engine::Node&)> bitmapTexts = [&](const engine::Node& n) {
            if (!n.isVisible()) return;
            if (auto* t = dynamic_cast<const engine::ui::TextBMFont*>(&n); t && n.getParent())
                for (const auto& c : n.getParent()->getChildren()) {
                    auto* pic = dynamic_cast<const engine::Sprite*>(c.get());
                    if (pic && pic->isVisible() && overlap(worldBox(*t), worldBox(*pic)))
                        all += "\"" + t->getString() + "\" " + toText(worldBox(*t)) + " runs into a picture " +
                               toText(worldBox(*pic)) + "\n";
                }
            for (const auto& c : n.getChildren())
                bitmapTexts(*c);
        };
        for (const auto& layer : game.scene()->getChildren())
            bitmapTexts(*layer);
        // No two texts run into each other.
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                if (labels[i].layer == labels[j].layer && overlap(inks[i], inks[j]))
                    all += textOf(*labels[i].label) + " " + toText(inks[i]) + " runs into " + textOf(*labels[j].label) +
                           " " + toText(inks[j]) + "\n";
        EXPECT_EQ(all, "");
    }
}

// A banner's text is centred on its plate, inside it, and the plate is whole on the screen.
TEST_P(TextFit, BannersAreCentredOnTheirPlates) {
    const Window win = GetParam();
    GameHarness game(win.w, win.h);
    screenTour::startWithRecord(game);
    const Box screen{0, 0, display::width, display::height};
    std::map<std::string, std::function<void(GameHarness&)>> stops;
    for (const auto& stop : screenTour::menus())
        stops[stop.name] = stop.open;
    for (const char* name : {"battle-won", "battle-lost"}) {
        SCOPED_TRACE(name);
        screenTour::enterHome(game);
        stops.at(name)(game);
        game.step(60);
        game.draw();
        auto* plate = dynamic_cast<engine::ui::ImageView*>(game.findByName("Image_banner"));
        auto* text = dynamic_cast<engine::ui::Text*>(game.findByName("Label_banner"));
        ASSERT_TRUE(plate && text);
        ASSERT_NE(text->getLabel().getTexture(), nullptr);
        const Box p = worldBox(*plate), ink = inkBox({&text->getLabel(), text, {0, 0}});
        EXPECT_TRUE(screen.contains(p)) << p;
        EXPECT_TRUE(p.contains(ink)) << ink << " on " << p;
        EXPECT_NEAR((ink.x0 + ink.x1) / 2, (p.x0 + p.x1) / 2, 2.f);
        EXPECT_NEAR((ink.y0 + ink.y1) / 2, (p.y0 + p.y1) / 2, 2.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFit, ::testing::ValuesIn(WINDOWS),
                         [](const ::testing::TestParamInfo<Window>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

} // namespace
