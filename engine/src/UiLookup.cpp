// Widget lookup by name and path, with one console line per missing name.
#include "engine/ui/Lookup.h"

#include "engine/Log.h"
#include <cstdio>
#include <set>
#include <utility>

namespace engine::ui {

namespace {

Widget* findBelow(Node* node, const std::string& name) {
    for (const NodePtr& c : node->getChildren()) {
        if (c->getName() == name)
            if (auto* w = dynamic_cast<Widget*>(c.get())) return w;
        if (Widget* w = findBelow(c.get(), name)) return w;
    }
    return nullptr;
}

Widget* findFrom(Node* root, const std::string& name) {
    if (root->getName() == name)
        if (auto* w = dynamic_cast<Widget*>(root)) return w;
    return findBelow(root, name);
}

// The layout file of the tree around `node`: its own or an ancestor's, else the first below it.
std::string layoutFileOf(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n); w && !w->getLayoutFile().empty()) return w->getLayoutFile();
    std::vector<Node*> queue{node};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (auto* w = dynamic_cast<Widget*>(queue[i]); w && !w->getLayoutFile().empty())
            return w->getLayoutFile();
        for (const NodePtr& c : queue[i]->getChildren())
            queue.push_back(c.get());
    }
    return node->getName().empty() ? std::string("an unnamed tree") : "the tree " + node->getName();
}

// Each fault is told once, so a lookup made every frame does not flood the console.
void reportOnce(const char* what, const std::string& name, Node* root) {
    static std::set<std::pair<std::string, std::string>> told;
    std::string file = root ? layoutFileOf(root) : std::string("nothing");
    if (!told.insert({std::string(what) + name, file}).second) return;
    logWarning("%s: %s in %s", what, name.c_str(), file.c_str());
}

} // namespace

Widget* seekWidgetByName(Node* root, const std::string& name) {
    Widget* w = root ? findFrom(root, name) : nullptr;
    if (!w) reportOnce("widget not found", name, root);
    return w;
}

Widget* seekWidgetByPath(Node* root, const std::string& path) {
    Node* at = root;
    Widget* found = nullptr;
    std::size_t start = 0;
    bool first = true;
    while (at && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            // The first name may be the root itself; later ones lie strictly below the one before.
            found = first ? findFrom(at, part) : findBelow(at, part);
            first = false;
            at = found;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!found || !at) {
        reportOnce("widget not found", path, root);
        return nullptr;
    }
    return found;
}

Widget* seekWidgetByNameOrPath(Node* root, const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos) return seekWidgetByPath(root, nameOrPath);
    return seekWidgetByName(root, nameOrPath);
}

void reportWrongWidgetType(Node* root, const std::string& nameOrPath) {
    reportOnce("widget of another type", nameOrPath, root);
}

} // namespace engine::ui
