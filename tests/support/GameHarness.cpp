/*
 * Builds and drives one headless game per object: the constructor sets up SDL, the test services
 * and a renderer, then prepares the game, and the destructor empties the shared caches again.
 * Director, event dispatcher and caches are process-wide, so two harnesses must not live at once.
 * Input is only queued on the director; it takes effect when frames are stepped. Drawing is
 * separate from stepping, so a test that needs no picture never renders.
 */
#include "support/GameHarness.h"

#include "AudioUtil.h"
#include "app/GameStart.h"
#include "app/MyApp.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/BitmapFont.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cstdio>
#include <filesystem>
#include <functional>

// The dummy drivers must be named before SDL starts any video or audio, or it would pick real
// devices.
GameHarness::GameHarness(int w, int h) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    engine::Director::instance().reset();
    engine::installTestServices();
    // Kept because the destructor deletes this whole folder.
    dataDir_ = engine::services().files.writablePath();
    renderer_ = engine::Renderer::createHeadless(w, h);
    AudioUtil::reset();
    MyApp::resetForTests();
    // Hand-written resources from the source tree, drawn ones from the build.
    prepareGame(w, h, {std::string(HALVORINTH_SOURCE_DIR) + "/", std::string(HALVORINTH_GEN_DIR) + "/"});
}

// Nodes and listeners go first, then the pictures and fonts they use, and the renderer last, since
// the textures belong to it.
GameHarness::~GameHarness() {
    engine::Director::instance().reset();
    engine::eventDispatcher().removeAllEventListeners();
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    // Fonts hold their page pictures, whose uploads go with this renderer: the next game loads them afresh,
    // as a new run would.
    engine::BitmapFont::clearCache();
    renderer_.reset();
    // With an error code the removal reports failure there instead of throwing out of a
    // destructor.
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void GameHarness::start() {
    MyApp::run();
}

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Director::instance().stepFrame();
}

void GameHarness::touchDown(float x, float y) {
    engine::Director::instance().queueInput({engine::InputKind::TouchBegan, 0, {x, y}});
}
void GameHarness::touchMove(float x, float y) {
    engine::Director::instance().queueInput({engine::InputKind::TouchMoved, 0, {x, y}});
}
void GameHarness::touchUp(float x, float y) {
    engine::Director::instance().queueInput({engine::InputKind::TouchEnded, 0, {x, y}});
}
void GameHarness::tap(float x, float y) {
    // Both events wait in the queue for the same frame, so a tap never lasts longer than one step.
    touchDown(x, y);
    touchUp(x, y);
    step();
}

void GameHarness::key(engine::KeyCode code) {
    auto& d = engine::Director::instance();
    d.queueInput({engine::InputKind::KeyPressed, static_cast<int>(code), {}});
    d.queueInput({engine::InputKind::KeyReleased, static_cast<int>(code), {}});
    step();
}

std::string GameHarness::sceneName() const {
    auto* s = scene();
    return s ? s->getName() : std::string();
}

engine::Node* GameHarness::findByName(const std::string& name) const {
    // Depth first, a node before its children, so of several equal names the first in child order
    // is returned.
    std::function<engine::Node*(engine::Node*)> walk = [&](engine::Node* n) -> engine::Node* {
        if (n->getName() == name) return n;
        for (auto& c : n->getChildren())
            if (auto* f = walk(c.get())) return f;
        return nullptr;
    };
    return scene() ? walk(scene()) : nullptr;
}

void GameHarness::draw() {
    engine::Director::instance().drawScene(*renderer_);
    renderer_->present();
}

bool GameHarness::screenshot(const std::string& path) {
    engine::Director::instance().drawScene(*renderer_);
    std::string err;
    if (!renderer_->savePng(path, &err)) {
        std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(), err.c_str());
        return false;
    }
    return true;
}
