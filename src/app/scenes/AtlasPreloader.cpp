#include "app/scenes/AtlasPreloader.h"

#include "configofgame.h"
#include "display.h"
#include "engine/TextureCache.h"
#include <memory>

namespace AtlasPreloader {

const std::vector<Pair>& menuAtlases() {
    static const std::vector<Pair> list = {
        // The home and result screens' backdrop, decoded here rather than when the screen is built.
        {"", GAME_IMAGE.INDEX_BG_IMAGE},
        {GAME_IMAGE.PLAYER_BULLET_FILE, GAME_IMAGE.PLAYER_BULLET_IMAGE},
        {GAME_IMAGE.PROPS_FILE, GAME_IMAGE.PROPS_IMAGE},
        {GAME_IMAGE.TOUCH_EFFECT_FILE, GAME_IMAGE.TOUCH_EFFECT_IMAGE},
        {"res/cui/newui/qitatishi.plist", "res/cui/newui/qitatishi.png"},
        {"res/cui/newui/tongyong.plist", "res/cui/newui/tongyong.png"},
        {"res/cui/newui/zhujiemian.plist", "res/cui/newui/zhujiemian.png"},
        {"res/cui/newui/qitauijiemian.plist", "res/cui/newui/qitauijiemian.png"},
        {"res/animation/ui_animate.plist", "res/animation/ui_animate.png"},
    };
    return list;
}

std::vector<Pair> menuAtlasesAnd(std::initializer_list<Pair> extra) {
    std::vector<Pair> all = menuAtlases();
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

void start(engine::Node& owner, std::vector<Pair> pairs, const std::string& key,
           std::function<void()> onDone) {
    struct State {
        std::vector<Pair> pairs;
        std::size_t next = 0;
        int inFlight = 0;
        std::function<void()> onDone;
    };
    auto state = std::make_shared<State>(State{std::move(pairs), 0, 0, std::move(onDone)});
    engine::Node* self = &owner;
    owner.schedule(
        [self, state, key](float) {
            if (state->inFlight > 0) return;
            if (state->next >= state->pairs.size()) {
                self->unschedule(key);
                if (state->onDone) state->onDone();
                return;
            }
            // A picture without a frame list takes no tick of its own: it decodes beside the next pair,
            // so the list's timing is that of its pairs.
            bool pairStarted = false;
            while (state->next < state->pairs.size() && !pairStarted) {
                const Pair pair = state->pairs[state->next++];
                pairStarted = !pair.plist.empty();
                ++state->inFlight;
                // The load outlives the owner if the scene goes away first: hold the state only weakly.
                std::weak_ptr<State> weak = state;
                engine::TextureCache::instance().addImageAsync(pair.texture, [weak, pair](auto texture) {
                    auto s = weak.lock();
                    if (!s) return;
                    if (texture && !pair.plist.empty())
                        display::addSpriteFramesWithFile(pair.plist, pair.texture);
                    --s->inFlight;
                });
            }
        },
        0, key);
}

} // namespace AtlasPreloader
