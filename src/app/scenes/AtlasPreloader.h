// Loads a list of atlas pairs one at a time: each tick starts the next texture load unless one is in
// flight; when the texture arrives its frame list joins the sprite-frame cache. Shared by the splash and
// the home scene.
#pragma once
#include "engine/Node.h"
#include <functional>
#include <string>
#include <vector>

namespace AtlasPreloader {

// A texture and its frame list; a picture drawn whole has none (an empty plist) and loads beside the
// pair after it.
struct Pair {
    std::string plist, texture;
};

// The eight atlases every menu needs and the menus' backdrop, in the order the splash and the home scene load
// them.
const std::vector<Pair>& menuAtlases();
// The menu atlases followed by `extra`.
std::vector<Pair> menuAtlasesAnd(std::initializer_list<Pair> extra);

// Schedules the ticks on `owner` under `key` (every frame); `onDone` runs on the first tick after the
// last pair has loaded, after the ticks have stopped.
void start(engine::Node& owner, std::vector<Pair> pairs, const std::string& key,
           std::function<void()> onDone);

} // namespace AtlasPreloader
