#include "app/layers/SplashLayer.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/scenes/AtlasPreloader.h"
#include "app/scenes/IndexScene.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/TextureCache.h"

namespace SplashLayer {

const std::vector<AtlasPreloader::Pair>& preloadList() {
    static const auto list =
        AtlasPreloader::menuAtlasesAnd({{"res/guide/guideRes.plist", "res/guide/guideRes.png"}});
    return list;
}

engine::LayerPtr create() {
    // The preload below starts half a second from now and takes one atlas a frame, each waiting for its
    // decode: they decode from now on, so that none of those frames waits.
    std::vector<std::string> atlases;
    for (const AtlasPreloader::Pair& pair : preloadList())
        atlases.push_back(pair.texture);
    engine::TextureCache::instance().preload(atlases);
    auto layer = display::newLayer();
    layer->setName("SplashLayer");
    engine::Layer* self = layer.get();

    AudioUtil::playBGMusic(GAME_SOUND.MENU_BG, true);

    auto background = display::newSprite(std::string(GAME_IMAGE.SPLASH_IMAGE));
    background->setAnchorPoint({0.5f, 1.0f});
    background->setPosition(display::cx, display::height);
    // Windows taller than the picture: grow it to cover them rather than leave a black band.
    background->setScale(display::coverScale(background->getContentSize()));
    layer->addChild(background);
    layer->addChild(display::newSprite(std::string(GAME_IMAGE.SPLASH_TITLE), display::cx, display::cy + 330));

    auto prompt = display::newSprite(std::string(START_IMAGE), display::cx, 100);
    prompt->setVisible(false);
    prompt->runAction(
        engine::RepeatForever(engine::Sequence({engine::ScaleTo(0.4f, 1.1f), engine::ScaleTo(0.4f, 1.0f)})));
    layer->addChild(prompt, 0, TAG_START_PROMPT);
    engine::Node* promptNode = prompt.get();

    layer->onEnterHook = [self, promptNode] {
        auto tap = engine::EventListenerTouchOneByOne::create();
        tap->setSwallowTouches(true);
        tap->onTouchBegan = [](const engine::Touch&) {
            MyApp::enterIndexScene();
            return true;
        };
        engine::eventDispatcher().addEventListenerWithSceneGraphPriority(tap, self);
        tap->setEnabled(false);
        // The listener is bound to the layer and dies with it; the closure only needs a weak hold.
        std::weak_ptr<engine::EventListener> tapRef = tap;

        self->scheduleOnce(
            [self, promptNode, tapRef](float) {
                AtlasPreloader::start(*self, preloadList(), "preload", [promptNode, tapRef] {
                    if (auto t = tapRef.lock()) t->setEnabled(true);
                    promptNode->setVisible(true);
                    // The home scene's pictures decode while the splash waits for its tap, so that the
                    // home builds from decoded pixels however soon the tap comes.
                    engine::TextureCache::instance().preload(IndexScene::scenePictures());
                });
            },
            0.5f, "startPreload");
    };
    layer->onExitHook = [] {
        // Fresh pixels for the next splash, decoded on the loader's worker so the change of scene does not
        // wait for them; when the run is ending there is none, so nothing is decoded.
        if (!engine::Director::instance().isResetting())
            engine::TextureCache::instance().reloadTextureAsync(GAME_IMAGE.SPLASH_IMAGE);
    };
    return layer;
}

} // namespace SplashLayer
