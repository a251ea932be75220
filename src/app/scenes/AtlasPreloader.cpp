#include "app/scenes/AtlasPreloader.h"

#include "display.h"
#include "engine/TextureCache.h"
#include <memory>

namespace AtlasPreloader {

void start(engine::Node& owner, std::vector<Pair> pairs, const std::string& key, std::function<void()> onDone) {
    struct State {
        std::vector<Pair> pairs;
        std::size_t next = 0;
        bool inFlight = false;
        std::function<void()> onDone;
    };
    auto state = std::make_shared<State>(State{std::move(pairs), 0, false, std::move(onDone)});
    engine::Node* self = &owner;
    owner.schedule(
        [self, state, key](float) {
            if (state->inFlight) return;
            if (state->next >= state->pairs.size()) {
                self->unschedule(key);
                if (state->onDone) state->onDone();
                return;
            }
            const Pair pair = state->pairs[state->next++];
            state->inFlight = true;
            // The load outlives the owner if the scene goes away first: hold the state only weakly.
            std::weak_ptr<State> weak = state;
            engine::TextureCache::instance().addImageAsync(pair.texture, [weak, pair](auto texture) {
                auto s = weak.lock();
                if (!s) return;
                if (texture) display::addSpriteFramesWithFile(pair.plist, pair.texture);
                s->inFlight = false;
            });
        },
        0, key);
}

} // namespace AtlasPreloader
