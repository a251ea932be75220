// What the shared dialogs have in common: loading a layout into a full-screen layer, finding its widgets,
// buttons that act once, the pop-in and close animations, and the "MainLayer" commands.
#pragma once
#include "engine/Action.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Widget.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PubDialog::parts {

// A dialog's layer and its layout's root; the root is stretched over the whole screen so that the
// layout decides whether touches reach what lies below.
struct Loaded {
    engine::LayerPtr layer;
    engine::ui::WidgetPtr root; // null (after the loader's console line) when the layout is unusable
};
Loaded loadDialog(const std::string& layoutPath);

// A widget of the dialog by name, or null (the lookup prints the miss).
template <class T> T* find(const Loaded& d, const std::string& name) {
    return d.root ? engine::ui::seekWidget<T>(d.root, name) : nullptr;
}

// Centres the dialog panel on the screen with the anchor (0.5, 0.5).
void centre(engine::Node& panel);
// The list screens over the home screen (shop, coin exchange): their layer named `name`, the panel
// "Panel_1" centred and "Button_1" closing it with the tap sound.
Loaded loadClosable(const std::string& layoutPath, const std::string& name);

// One per dialog: the first press that closes the dialog wins and every later press does nothing, so
// nothing is bought or confirmed twice while a close animation runs.
class Once {
  public:
    bool closed() const { return *closed_; }
    // True for the first caller only.
    bool close() const {
        if (*closed_) return false;
        *closed_ = true;
        return true;
    }

  private:
    std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
};

// Calls `action` when the button is released inside, after the tap sound when `sound` is set; nothing
// happens once the dialog has closed. A button that `closes` closes the dialog before its action, so a
// second press finds it closed. A missing button is left alone (its miss was printed).
void onRelease(engine::ui::Widget* button, const Once& once, std::function<void()> action, bool sound = true,
               bool closes = true);

// Sets the text of a text, bitmap-text or atlas-text widget; null is left alone.
void setString(engine::ui::Widget* label, const std::string& text);
// A number as the dialogs show it: whole numbers without a fraction.
std::string numberText(double value);

// The pop-ins: from `from` to 1.1 in 0.15 s and to 1 in 0.1 s, or straight to 1 in `seconds`.
void popInOvershoot(engine::Node& panel, float from = 0);
void popIn(engine::Node& panel, float from, float seconds);
// Runs `steps` on the panel, then hides and removes the layer (at once without a panel).
void closeAnimated(engine::Node* panel, const std::weak_ptr<engine::Layer>& layer,
                   std::vector<engine::ActionPtr> steps);
// Adds `dialog` to the parent of `layer` (before `layer` removes itself); false when it has none.
bool addBeside(const engine::LayerPtr& layer, const engine::NodePtr& dialog, std::optional<int> z = {});

// A modal dialog's touches: its layer takes every touch its own widgets leave, anywhere on the screen
// (over the top bar too), and its widgets take none that begins in the double-tap interval after it
// opened, so that the second tap of a double tap presses nothing it shows.
void swallowTouches(const Loaded& d);
// A modal dialog: touches as above, and the back key presses its close or cancel button `closeButton`
// (found by name); nothing beneath the dialog hears the key. A dialog whose layout could not be loaded
// shows nothing and so keeps nothing from the player: it takes neither touches nor keys.
void makeModal(const Loaded& d, const std::string& closeButton);

// Sends a command on the "MainLayer" channel.
void sendMainLayer(const std::string& type);

} // namespace PubDialog::parts
