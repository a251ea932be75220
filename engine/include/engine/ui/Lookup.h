// Finding widgets in a loaded tree: by name (depth first) or by a path of names ("bar_top/label_coins"),
// each name searched below the one before, which tells apart a name used twice in one layout.
// A miss prints "widget not found: <name> in <layout file>" once per name and layout, and gives null.
#pragma once
#include "engine/ui/Widget.h"
#include <string>

namespace engine::ui {

Widget* seekWidgetByName(Node* root, const std::string& name);
Widget* seekWidgetByPath(Node* root, const std::string& path);

// By path when `nameOrPath` holds a '/', else by name; null (with a line) when missing or of another type.
template <class T> T* seekWidget(Node* root, const std::string& nameOrPath);

template <class N> Widget* seekWidgetByName(const std::shared_ptr<N>& root, const std::string& name) {
    return seekWidgetByName(static_cast<Node*>(root.get()), name);
}
template <class N> Widget* seekWidgetByPath(const std::shared_ptr<N>& root, const std::string& path) {
    return seekWidgetByPath(static_cast<Node*>(root.get()), path);
}
template <class T, class N> T* seekWidget(const std::shared_ptr<N>& root, const std::string& nameOrPath) {
    return seekWidget<T>(static_cast<Node*>(root.get()), nameOrPath);
}

// --- details --------------------------------------------------------------------------------
// Prints the line for a widget of the wrong type (once per name and layout).
void reportWrongWidgetType(Node* root, const std::string& nameOrPath);
Widget* seekWidgetByNameOrPath(Node* root, const std::string& nameOrPath);

template <class T> T* seekWidget(Node* root, const std::string& nameOrPath) {
    Widget* w = seekWidgetByNameOrPath(root, nameOrPath);
    if (!w) return nullptr;
    auto* t = dynamic_cast<T*>(w);
    if (!t) reportWrongWidgetType(root, nameOrPath);
    return t;
}

} // namespace engine::ui
