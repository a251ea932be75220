/*
 * Collects the strings shown under a node and checks whether one of them equals an expected text:
 * the first function does the recursive walk, the second tidies each result's line breaks and
 * compares.
 */
#include "HomeTestEnv.h"

#include "engine/BitmapLabel.h"
#include "engine/Label.h"
#include "engine/ui/Text.h"

std::vector<std::string> textsUnder(const engine::Node* node) {
    std::vector<std::string> out;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
        if (auto* l = dynamic_cast<const engine::Label*>(n)) out.push_back(l->getString());
        if (auto* b = dynamic_cast<const engine::BitmapLabel*>(n)) out.push_back(b->getString());
        if (auto* t = dynamic_cast<const engine::ui::Text*>(n)) out.push_back(t->getString());
        if (auto* t = dynamic_cast<const engine::ui::TextBMFont*>(n)) out.push_back(t->getString());
        for (auto& c : n->getChildren())
            walk(c.get());
    };
    // A null node gives an empty list, so showsText answers false.
    if (node) walk(node);
    return out;
}

// Word wrap may break the text into lines: lines are compared joined by spaces.
bool showsText(const engine::Node* node, const std::string& text) {
    for (std::string t : textsUnder(node)) {
        // Trailing breaks go first, or they would turn into trailing spaces.
        while (!t.empty() && t.back() == '\n')
            t.pop_back();
        for (char& c : t)
            if (c == '\n') c = ' ';
        if (t == text) return true;
    }
    return false;
}
