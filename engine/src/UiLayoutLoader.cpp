// The layout loader: a dry pass checks every field before anything loads, and stops at the first fault with a
// line that names the file and the widget's path of names.
#include "engine/ui/Layout.h"

#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace engine::ui {

namespace {

using Json = nlohmann::json;

// Turns a JSON layout into a tree of widgets. loadLayout() finds and reads the file;
// loadLayoutFromString() parses it and runs a Builder twice over the same document, first a dry
// one that loads no pictures, then one whose tree is returned. Within a Builder, widget() makes a
// node through makeTyped(), applies the common fields and calls itself for the children, while
// path_ follows the current node for messages. A fault throws LayoutError from fail(), which ends
// the build; it is logged and the caller gets null, not half a tree.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// widget() refuses a key that is neither here nor in the type's entry of TYPE_FIELDS, so a new
// field must be listed before it can be read. "comment" is accepted and then ignored.
const std::set<std::string> COMMON_FIELDS = {"type",     "name",     "position", "anchor", "size",  "scale",
                                             "rotation", "visible",  "opacity",  "color",  "touch", "z",
                                             "tag",      "children", "plist",    "comment",
                                             "sizePercent", "edge"};
// These are the fields applyPanel() reads. The list, scroll and page views repeat them in
// TYPE_FIELDS because they go through it too.
const std::set<std::string> PANEL_FIELDS = {"backgroundColor", "backgroundImage", "capInsets", "clipping"};

// The fields each type takes besides the common ones.
const std::map<std::string, std::set<std::string>> TYPE_FIELDS = {
    {"panel", PANEL_FIELDS},
    {"image", {"image", "capInsets"}},
    {"button",
     {"normal", "pressed", "disabled", "capInsets", "titleText", "titleFont", "titleSize", "titleColor",
      "pressedLook", "enabled", "bright"}},
    {"text", {"text", "font", "fontSize", "textColor", "align", "areaSize"}},
    {"bitmapText", {"text", "fnt"}},
    {"atlasText", {"text", "charMap", "itemWidth", "itemHeight", "startChar"}},
    {"loadingBar", {"image", "direction", "percent"}},
    {"checkBox",
     {"background", "cross", "backgroundSelected", "backgroundDisabled", "crossDisabled", "selected",
      "enabled"}},
    {"listView",
     {"backgroundColor", "backgroundImage", "capInsets", "clipping", "direction", "itemMargin", "inertia"}},
    {"scrollView",
     {"backgroundColor", "backgroundImage", "capInsets", "clipping", "direction", "innerSize", "inertia"}},
    {"pageView", {"backgroundColor", "backgroundImage", "capInsets", "clipping", "pages"}},
    {"textField",
     {"text", "placeholder", "maxLength", "font", "fontSize", "textColor", "placeholderColor", "areaSize"}},
};
// Types whose box is the size of their text.
const std::set<std::string> SELF_SIZED = {"text", "bitmapText", "atlasText", "textField"};

// Holds the state of one pass over one document. path_ is not set back when a fault is thrown, so
// each pass gets a Builder of its own.
class Builder {
  public:
    // A dry builder only checks: it loads no pictures or frame lists, so that a faulty layout prints
    // nothing but its fault.
    Builder(std::string file, bool dry) : file_(std::move(file)), dry_(dry) {}

    WidgetPtr build(const Json& doc) {
        if (!doc.is_object()) fail("the file must hold an object with a \"root\" widget");
        // Unknown keys are refused here and in widget(), so that a misspelt field is reported
        // instead of silently having no effect.
        for (auto& [key, value] : doc.items())
            if (key != "root" && key != "plists" && key != "comment") fail("unknown field \"" + key + "\"");
        // Frame lists named at the top are loaded before the root, so that their frames are there
        // when the widgets look for pictures.
        if (doc.contains("plists")) {
            const Json& lists = doc["plists"];
            if (!lists.is_array()) fail("field \"plists\" must be a list of frame-list paths");
            for (const Json& l : lists) {
                if (!l.is_string()) fail("field \"plists\" must be a list of frame-list paths");
                loadFrames(l.get<std::string>());
            }
        }
        if (!doc.contains("root")) fail("no \"root\" widget");
        return widget(doc["root"], "root", 0);
    }

    // The line reads, for example: layout ui/menu.json: widget root/buttons/[2]: field "normal" is
    // required. Before the root is entered the widget part is left out. Callers go on to use the
    // value they have just checked, so this must not return.
    [[noreturn]] void fail(const std::string& what) const {
        std::string where = path_.empty() ? std::string() : " widget " + path_ + ":";
        throw LayoutError("layout " + file_ + ":" + where + " " + what);
    }

  private:
    // --- typed fields --------------------------------------------------------------------------
    const Json* field(const Json& w, const char* key) const {
        // The pointer reaches into the document and lives no longer than it. Null means the key is
        // absent; a key that holds JSON null is present and fails the type check of the readers
        // below.
        auto it = w.find(key);
        return it == w.end() ? nullptr : &*it;
    }
    std::optional<std::string> str(const Json& w, const char* key) const {
        const Json* v = field(w, key);
        if (!v) return std::nullopt;
        if (!v->is_string()) fail(std::string("field \"") + key + "\" must be a text");
        return v->get<std::string>();
    }
    std::string required(const Json& w, const char* key) const {
        auto s = str(w, key);
        if (!s || s->empty()) fail(std::string("field \"") + key + "\" is required");
        return *s;
    }
    std::optional<double> num(const Json& w, const char* key) const {
        const Json* v = field(w, key);
        if (!v) return std::nullopt;
        if (!v->is_number()) fail(std::string("field \"") + key + "\" must be a number");
        return v->get<double>();
    }
    std::optional<int> integer(const Json& w, const char* key) const {
        const Json* v = field(w, key);
        if (!v) return std::nullopt;
        // 3.0 is parsed as a floating number and so is refused here, while num() takes both 3 and
        // 3.0.
        if (!v->is_number_integer()) fail(std::string("field \"") + key + "\" must be a whole number");
        return v->get<int>();
    }
    std::optional<bool> flag(const Json& w, const char* key) const {
        const Json* v = field(w, key);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) fail(std::string("field \"") + key + "\" must be true or false");
        return v->get<bool>();
    }
    // A list of `n` numbers.
    std::optional<std::vector<float>> numbers(const Json& w, const char* key, std::size_t n,
                                              const char* shape) const {
        const Json* v = field(w, key);
        if (!v) return std::nullopt;
        // The length is tested first and ok stops the loop, so no index goes past the list. A
        // longer list is refused as well, not cut.
        bool ok = v->is_array() && v->size() == n;
        for (std::size_t i = 0; ok && i < n; ++i)
            ok = (*v)[i].is_number();
        if (!ok) fail(std::string("field \"") + key + "\" must be " + shape);
        std::vector<float> out;
        for (const Json& x : *v)
            out.push_back(x.get<float>());
        return out;
    }
    std::optional<Vec2> vec(const Json& w, const char* key, const char* shape = "[x, y]") const {
        auto v = numbers(w, key, 2, shape);
        if (!v) return std::nullopt;
        return Vec2{(*v)[0], (*v)[1]};
    }
    std::optional<Size> size(const Json& w, const char* key) const {
        auto v = numbers(w, key, 2, "[width, height]");
        if (!v) return std::nullopt;
        if ((*v)[0] < 0 || (*v)[1] < 0) fail(std::string("field \"") + key + "\" must not be negative");
        return Size{(*v)[0], (*v)[1]};
    }
    std::optional<Rect> rect(const Json& w, const char* key) const {
        auto v = numbers(w, key, 4, "[x, y, width, height]");
        if (!v) return std::nullopt;
        return Rect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
    }
    // [r, g, b] or, where alpha is allowed, [r, g, b, a]; each 0..255.
    std::optional<Color4B> color(const Json& w, const char* key, bool alpha) const {
        const Json* v = field(w, key);
        if (!v) return std::nullopt;
        const char* shape = alpha ? "[r, g, b] or [r, g, b, a] of 0..255" : "[r, g, b] of 0..255";
        // A fourth entry is refused where alpha is not allowed, so a "titleColor" of [255, 0, 0,
        // 128] is a fault instead of quietly losing its alpha.
        bool ok = v->is_array() && (v->size() == 3 || (alpha && v->size() == 4));
        for (std::size_t i = 0; ok && i < v->size(); ++i)
            ok = (*v)[i].is_number_integer() && (*v)[i].get<int>() >= 0 && (*v)[i].get<int>() <= 255;
        if (!ok) fail(std::string("field \"") + key + "\" must be " + shape);
        Color4B c{std::uint8_t((*v)[0].get<int>()), std::uint8_t((*v)[1].get<int>()),
                  std::uint8_t((*v)[2].get<int>()), 255};
        if (v->size() == 4) c.a = std::uint8_t((*v)[3].get<int>());
        return c;
    }
    template <class E>
    E choice(const Json& w, const char* key, const std::map<std::string, E>& options, E def) const {
        // An absent field gives def. For an unknown name the message lists the options in map
        // order, which is alphabetical: a wrong "pressedLook" is told it must be one of "darken",
        // "zoom".
        auto s = str(w, key);
        if (!s) return def;
        auto it = options.find(*s);
        if (it == options.end()) {
            std::string list;
            for (auto& [name, value] : options)
                list += (list.empty() ? "" : ", ") + ("\"" + name + "\"");
            fail(std::string("field \"") + key + "\" must be one of " + list);
        }
        return it->second;
    }

    // A missing picture is survivable: the widget shows nothing there.
    void warnPicture(const std::string& what) const {
        if (dry_) return;
        logWarning("layout %s: widget %s: cannot load picture \"%s\"", file_.c_str(), path_.c_str(),
                   what.c_str());
    }
    // A list that cannot be loaded costs a warning, not the layout.
    void loadFrames(const std::string& list) const {
        if (dry_) return;
        // A list still whole from an earlier load (every menu's atlases) is not read again.
        if (SpriteFrameCache::instance().holdsFramesOf(list)) return;
        if (!SpriteFrameCache::instance().addSpriteFramesWithFile(list))
            logWarning("layout %s: cannot load frame list %s", file_.c_str(), list.c_str());
    }

    // --- widgets --------------------------------------------------------------------------------
    WidgetPtr widget(const Json& w, const std::string& label, int depth) {
        // Kept so that path_ can be set back once this widget is done and its next sibling starts
        // from the same parent.
        const std::string parentPath = path_;
        if (!w.is_object()) {
            path_ = parentPath.empty() ? label : parentPath + "/" + label;
            fail("a widget must be an object");
        }
        // Name the widget in messages before anything about it can fail.
        std::string name = w.contains("name") && w["name"].is_string() ? w["name"].get<std::string>() : label;
        // A child named "ok" under the root gives "root/ok", and an unnamed third child gives
        // "root/[2]". A root with a name of its own uses that in place of "root".
        path_ = parentPath.empty() ? name : parentPath + "/" + name;
        // The root has depth 0, so 65 levels pass. The check stands before the children are
        // visited and so bounds the recursion.
        if (depth > 64) fail("widgets nest too deeply");

        const std::string type = required(w, "type");
        auto allowed = TYPE_FIELDS.find(type);
        if (allowed == TYPE_FIELDS.end()) fail("unknown widget type \"" + type + "\"");
        for (auto& [key, value] : w.items())
            if (!COMMON_FIELDS.count(key) && !allowed->second.count(key))
                fail("unknown field \"" + key + "\" for a " + type);
        // "children" and "size" are common fields, so the tables let them through, and the types
        // that cannot take them need these two checks.
        if (type == "pageView" && w.contains("children"))
            fail("a page view holds \"pages\", not \"children\"");
        if (SELF_SIZED.count(type) && w.contains("size"))
            fail("a " + type + " takes the size of its text; use \"areaSize\"");
        str(w, "name"); // only its type is checked here
        if (auto list = str(w, "plist")) loadFrames(*list);

        // The order matters. For an image or a button, loading the picture sets the box to the
        // picture's size; applyCommon() then puts an explicit "size" over it, and applyAfterSize()
        // works with the result. The dry pass loads no picture, so its boxes may differ, but that
        // tree is thrown away.
        WidgetPtr made = makeTyped(type, w);
        // The "[2]" label is for messages only; a widget without a name gets an empty one.
        made->setName(w.contains("name") ? w["name"].get<std::string>() : std::string());
        applyCommon(*made, w);
        applyAfterSize(type, *made, w);

        // Children, each named by its place when it has no name.
        auto addAll = [&](const char* key, const std::function<void(const WidgetPtr&)>& add) {
            const Json* kids = field(w, key);
            if (!kids) return;
            if (!kids->is_array()) fail(std::string("field \"") + key + "\" must be a list of widgets");
            const std::string here = path_;
            for (std::size_t i = 0; i < kids->size(); ++i) {
                // The child's whole subtree is built before add() attaches it, so a parent
                // receives finished children.
                WidgetPtr child = widget((*kids)[i], "[" + std::to_string(i) + "]", depth + 1);
                path_ = here;
                add(child);
            }
        };
        if (type == "listView") {
            // The casts here rely on makeTyped() having made the class that belongs to the type
            // name.
            auto* list = static_cast<ListView*>(made.get());
            addAll("children", [&](const WidgetPtr& c) { list->pushBackCustomItem(c); });
            list->jumpToTop();
        } else if (type == "scrollView") {
            // Children go into the inner container, not the view itself. Their own z order is
            // passed along so that the field "z" counts.
            auto* view = static_cast<ScrollView*>(made.get());
            addAll("children",
                   [&](const WidgetPtr& c) { view->getInnerContainer()->addChild(c, c->getLocalZOrder()); });
        } else if (type == "pageView") {
            auto* pages = static_cast<PageView*>(made.get());
            addAll("pages", [&](const WidgetPtr& c) { pages->addPage(c); });
        } else {
            addAll("children", [&](const WidgetPtr& c) {
                made->addChild(c, c->getLocalZOrder());
                // applyCommon() has set the percentages already, but the child had no parent then.
                // One with 0 on both axes keeps the size it has.
                const Vec2 f = c->getSizePercent();
                if (f.x > 0 || f.y > 0) c->setSizePercent(f); // now that it has a parent to measure
            });
        }
        path_ = parentPath;
        return made;
    }

    // Takes a Panel, so the list, scroll and page views share it. An absent colour or inset is
    // passed on as an empty optional, while an absent "clipping" leaves the panel's own default.
    void applyPanel(Panel& p, const Json& w) {
        p.setBackgroundColor(color(w, "backgroundColor", true));
        if (auto img = str(w, "backgroundImage"))
            if (!dry_ && !p.setBackgroundImage(*img)) warnPicture(*img);
        p.setBackgroundCapInsets(rect(w, "capInsets"));
        if (auto c = flag(w, "clipping")) p.setClippingEnabled(*c);
    }

    // Makes the widget of a type that widget() has already checked and reads the fields special to
    // it. Pictures are loaded in the real pass only, and one that fails gives a warning while the
    // widget is kept.
    WidgetPtr makeTyped(const std::string& type, const Json& w) {
        if (type == "panel") {
            auto p = Panel::create();
            applyPanel(*p, w);
            return p;
        }
        if (type == "image") {
            auto v = ImageView::create();
            std::string img = required(w, "image");
            if (!dry_ && !v->loadTexture(img)) warnPicture(img);
            v->setCapInsets(rect(w, "capInsets"));
            return v;
        }
        if (type == "button") {
            auto b = Button::create();
            std::string normal = required(w, "normal");
            if (!dry_ && !b->loadTextureNormal(normal)) warnPicture(normal);
            // str() runs in the first part of the if, before dry_ is tested, so a "pressed" that
            // is not a text is caught in the dry pass. An empty text means no picture and gives no
            // warning.
            if (auto s = str(w, "pressed"); !dry_ && s && !s->empty() && !b->loadTexturePressed(*s))
                warnPicture(*s);
            if (auto s = str(w, "disabled"); !dry_ && s && !s->empty() && !b->loadTextureDisabled(*s))
                warnPicture(*s);
            b->setCapInsets(rect(w, "capInsets"));
            if (auto f = str(w, "titleFont")) b->setTitleFontName(*f);
            if (auto s = num(w, "titleSize")) b->setTitleFontSize(float(*s));
            if (auto c = color(w, "titleColor", false)) b->setTitleColor({c->r, c->g, c->b});
            if (auto t = str(w, "titleText")) b->setTitleText(*t);
            b->setPressedLook(choice<PressedLook>(
                w, "pressedLook", {{"zoom", PressedLook::Zoom}, {"darken", PressedLook::Darken}},
                PressedLook::Zoom));
            // A button can be enabled and still be drawn as disabled: Button::currentLook() goes
            // by isBright(), and "bright" is applied last here.
            if (auto e = flag(w, "enabled")) b->setEnabled(*e);
            if (auto e = flag(w, "bright")) b->setBright(*e);
            return b;
        }
        if (type == "text") {
            auto t = Text::create();
            if (auto f = str(w, "font")) t->setFontName(*f);
            if (auto s = num(w, "fontSize")) t->setFontSize(float(*s));
            if (auto c = color(w, "textColor", true)) t->setTextColor(*c);
            t->setTextHorizontalAlignment(choice<TextAlign>(
                w, "align",
                {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}},
                TextAlign::Left));
            if (auto a = size(w, "areaSize")) t->setTextAreaSize(*a);
            if (auto s = str(w, "text")) t->setString(*s);
            return t;
        }
        if (type == "bitmapText") {
            auto t = TextBMFont::create();
            if (auto s = str(w, "text")) t->setString(*s);
            std::string fnt = required(w, "fnt");
            if (!dry_ && !t->setFntFile(fnt)) warnPicture(fnt);
            return t;
        }
        if (type == "atlasText") {
            auto t = TextAtlas::create();
            std::string map = required(w, "charMap");
            auto iw = integer(w, "itemWidth"), ih = integer(w, "itemHeight");
            // Both sizes are required although integer() lets them be absent; a missing one and
            // one that is not positive end in the same fault.
            if (!iw || !ih || *iw <= 0 || *ih <= 0)
                fail("fields \"itemWidth\" and \"itemHeight\" must be positive");
            auto start = str(w, "startChar").value_or("0");
            // size() counts bytes, so a character that takes more than one in UTF-8, such as an
            // accented letter, is refused. setProperty() is given a single char.
            if (start.size() != 1) fail("field \"startChar\" must be one character");
            if (!dry_ && !t->setProperty(str(w, "text").value_or(""), map, *iw, *ih, start[0]))
                warnPicture(map);
            return t;
        }
        if (type == "loadingBar") {
            auto b = LoadingBar::create();
            std::string img = required(w, "image");
            if (!dry_ && !b->loadTexture(img)) warnPicture(img);
            b->setDirection(choice<BarDirection>(
                w, "direction", {{"left", BarDirection::Left}, {"right", BarDirection::Right}},
                BarDirection::Left));
            if (auto p = num(w, "percent")) b->setPercent(float(*p));
            return b;
        }
        if (type == "checkBox") {
            auto c = CheckBox::create();
            std::string bg = required(w, "background");
            if (!dry_ && !c->loadTextures(
                             bg, str(w, "cross").value_or(""), str(w, "backgroundSelected").value_or(""),
                             str(w, "backgroundDisabled").value_or(""), str(w, "crossDisabled").value_or("")))
                warnPicture(bg);
            if (auto s = flag(w, "selected")) c->setSelected(*s);
            if (auto e = flag(w, "enabled")) c->setEnabled(*e);
            return c;
        }
        if (type == "listView") {
            auto l = ListView::create();
            applyPanel(*l, w);
            // Called for its check alone: "vertical" is the only value accepted, and the result is
            // dropped.
            choice<int>(w, "direction", {{"vertical", 0}}, 0);
            if (auto m = num(w, "itemMargin")) l->setItemsMargin(float(*m));
            if (auto i = flag(w, "inertia")) l->setInertiaScrollEnabled(*i);
            return l;
        }
        if (type == "scrollView") {
            auto s = ScrollView::create();
            applyPanel(*s, w);
            s->setDirection(choice<ScrollDirection>(w, "direction",
                                                    {{"vertical", ScrollDirection::Vertical},
                                                     {"horizontal", ScrollDirection::Horizontal},
                                                     {"both", ScrollDirection::Both}},
                                                    ScrollDirection::Vertical));
            // "innerSize" is not read here but in applyAfterSize(), which runs once the view has
            // its own size.
            if (auto i = flag(w, "inertia")) s->setInertiaScrollEnabled(*i);
            return s;
        }
        if (type == "pageView") {
            auto p = PageView::create();
            applyPanel(*p, w);
            return p;
        }
        // textField
        auto t = TextField::create();
        // Reached only for "textField", since widget() has refused names outside TYPE_FIELDS. A
        // type added to that table without a branch above would end up as a text field.
        if (auto f = str(w, "font")) t->setFontName(*f);
        if (auto s = num(w, "fontSize")) t->setFontSize(float(*s));
        if (auto c = color(w, "textColor", true)) t->setTextColor(*c);
        if (auto c = color(w, "placeholderColor", true)) t->setPlaceHolderColor(*c);
        if (auto a = size(w, "areaSize")) t->setTextAreaSize(*a);
        if (auto m = integer(w, "maxLength")) {
            if (*m < 0) fail("field \"maxLength\" must not be negative");
            t->setMaxLength(*m);
        }
        if (auto p = str(w, "placeholder")) t->setPlaceHolder(*p);
        if (auto s = str(w, "text")) t->setString(*s);
        return t;
    }

    // Apart from "edge", an absent field leaves what the widget's constructor or makeTyped() has
    // set.
    void applyCommon(Widget& n, const Json& w) {
        if (auto s = size(w, "size")) n.setContentSize(*s);
        if (auto a = vec(w, "anchor", "[x, y]")) n.setAnchorPoint(*a);
        if (auto p = vec(w, "position")) n.setPosition(*p);
        // One number scales both axes; anything else goes to vec(), which returns a pair or
        // throws. It cannot come back empty, because the field is known to exist.
        if (const Json* s = field(w, "scale")) {
            if (s->is_number()) {
                n.setScale(s->get<float>());
            } else {
                auto xy = vec(w, "scale", "a number or [x, y]");
                n.setScale(xy->x, xy->y);
            }
        }
        if (auto r = num(w, "rotation")) n.setRotation(float(*r));
        if (auto v = flag(w, "visible")) n.setVisible(*v);
        if (auto o = integer(w, "opacity")) {
            // Checked before the cast below, which would turn 256 into 0.
            if (*o < 0 || *o > 255) fail("field \"opacity\" must be 0..255");
            n.setOpacity(std::uint8_t(*o));
        }
        if (auto c = color(w, "color", false)) n.setColor({c->r, c->g, c->b});
        // Overrides the widget's own default: Button and CheckBox turn touch on in their
        // constructors, and "touch": false turns it off again.
        if (auto t = flag(w, "touch")) n.setTouchEnabled(*t);
        if (auto z = integer(w, "z")) n.setLocalZOrder(*z);
        if (auto t = integer(w, "tag")) n.setTag(*t);
        if (auto f = vec(w, "sizePercent", "[width, height]")) {
            if (f->x < 0 || f->y < 0) fail("field \"sizePercent\" must not be negative");
            n.setSizePercent(*f);
        }
        n.setVerticalEdge(choice<VerticalEdge>(
            w, "edge", {{"bottom", VerticalEdge::Bottom}, {"top", VerticalEdge::Top}, {"middle", VerticalEdge::Middle}},
            VerticalEdge::Bottom));
    }

    // What depends on the final box.
    void applyAfterSize(const std::string& type, Widget& n, const Json& w) {
        if (type == "scrollView") {
            auto& view = static_cast<ScrollView&>(n);
            // Set before the jump, since where the top lies depends on the inner size. The jump is
            // made even when no "innerSize" is given.
            if (auto s = size(w, "innerSize")) view.setInnerContainerSize(*s);
            view.jumpToTop();
        }
    }

    std::string file_;
    bool dry_;
    std::string path_;
};

} // namespace

WidgetPtr loadLayoutFromString(const std::string& text, const std::string& file) {
    // Whatever the parsing or building throws ends as a logged line and a null result, so callers
    // have only null to test for.
    try {
        // The builder walks the document recursively, so nesting deeper than any layout is refused too.
        Json doc = parseJson(text);
        // parseJson() gives the same discarded value for broken text and for nesting past its
        // limit. Parsing once more with the library's own parser tells the two apart for the
        // message, and costs time only on this failing path.
        if (doc.is_discarded()) {
            try {
                const Json probe = Json::parse(text); // throws where the text is not JSON at all
                (void)probe;
                logWarning("layout %s: nested deeper than %d levels", file.c_str(), MAX_JSON_DEPTH);
            } catch (const Json::parse_error& e) {
                logWarning("layout %s: not valid JSON (at byte %zu)", file.c_str(), e.byte);
            }
            return nullptr;
        }
        // The dry tree is dropped at once. If this pass throws, the second does not start and no
        // picture or frame list has been loaded.
        Builder(file, true).build(doc);
        WidgetPtr root = Builder(file, false).build(doc);
        root->setLayoutFile(file);
        return root;
    } catch (const LayoutError& e) {
        // The message goes in as an argument, not as the format, because names taken from the
        // layout may contain a percent sign.
        logWarning("%s", e.what());
    } catch (const std::exception& e) {
        logWarning("layout %s: cannot be built: %s", file.c_str(), e.what());
    } catch (...) {
        logWarning("layout %s: cannot be built", file.c_str());
    }
    return nullptr;
}

WidgetPtr loadLayout(const std::string& path) {
    FileUtils& files = services().files;
    std::string name = path;
    // The name as given has first claim; ".json" is tried only when nothing is found under it.
    std::string full = files.fullPath(name);
    if (full.empty()) {
        // Layouts are named without their extension where the game refers to them.
        auto slash = path.find_last_of('/');
        // Only a dot after the last slash counts: "ui.v2/menu" is tried as "ui.v2/menu.json",
        // while "menu.v2" is taken to have an extension.
        bool hasExtension = path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
        if (!hasExtension && !files.fullPath(path + ".json").empty()) name = path + ".json";
    }
    auto text = files.readText(name);
    if (!text) {
        logWarning("layout %s: cannot be read", path.c_str());
        return nullptr;
    }
    // The name that was read is passed on, with any ".json" added above, so that messages and
    // setLayoutFile() carry it.
    return loadLayoutFromString(*text, name);
}

} // namespace engine::ui
