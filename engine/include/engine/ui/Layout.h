// Loading UI layouts: JSON files of our own (docs/ui-layouts.md) that describe a tree of widgets. A
// layout that cannot be read or holds a fault gives null and one console line naming the file and the
// widget; nothing is thrown.
#pragma once
#include "engine/ui/Widget.h"
#include <string>

namespace engine::ui {

// Through the search paths; "res/ui/top" also finds "res/ui/top.json". The root remembers the path.
WidgetPtr loadLayout(const std::string& path);
// The same from text; `file` names it in messages.
WidgetPtr loadLayoutFromString(const std::string& json, const std::string& file);

} // namespace engine::ui
