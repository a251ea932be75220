#include "app/scenes/IndexScene.h"

#include "app/GameInfo.h"
#include "app/ScreenRegistry.h"
#include "app/layers/LoadingLayer.h"
#include "app/layers/MapLayer.h"
#include "app/layers/ResultLayer.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/layers/newTopLayer.h"
#include "app/scenes/AtlasPreloader.h"
#include "app/sprites/Bullet.h"
#include "app/sprites/Player.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Armature.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <optional>

namespace IndexScene {

const std::vector<AtlasPreloader::Pair>& preloadList() {
    static const auto list = AtlasPreloader::menuAtlasesAnd({
        {"res/cui/newui/zhuye1/NewUi0.plist", "res/cui/newui/zhuye1/NewUi0.png"},
        {"res/cui/newui/zhuye1/AirUi0.plist", "res/cui/newui/zhuye1/AirUi0.png"},
        // The battle purges the caches; without these frames a tutorial highlight would dim the whole
        // screen with no hole and no arrow while still taking every touch.
        {GAME_IMAGE.GUIDE_FILE, GAME_IMAGE.GUIDE_IMG},
    });
    return list;
}

namespace {

// Parts of the content made in the frames of the preload, each in a frame of its own, so that the frame
// that shows the content does not do all the work. They join the scene only when it is built.
struct Prebuilt {
    // They take the preload's last frames, once the atlases the top bar reads are in, and read the clock
    // about when the content would have.
    std::size_t idleTicks = preloadList().size() > 3 ? preloadList().size() - 3 : 0;
    engine::NodePtr topBar;
    std::optional<std::vector<int>> drops; // the win, settled after the top bar's energy regeneration
    engine::NodePtr winScreen;             // then its screen
};

void prebuildStep(Prebuilt& made, const IndexSceneArg& arg) {
    if (!made.topBar) {
        // Building the top bar runs the daily reset and the energy regeneration.
        made.topBar = makeScreen(ScreenId::TopLayer);
        return;
    }
    auto* result = std::get_if<BattleResult>(&arg);
    if (!result || result->hp <= 0) return;
    if (!made.drops) {
        made.drops = ResultLayer::settleWin(*result);
        return;
    }
    if (!made.winScreen) made.winScreen = ResultLayer::buildWinLayer(*result, *made.drops);
}

void buildContent(engine::Scene& scene, const IndexSceneArg& arg, Prebuilt& made) {
    auto background = display::newLayer();
    auto picture = display::newSprite(std::string(GAME_IMAGE.INDEX_BG_IMAGE), display::cx, display::cy);
    picture->setScale(display::coverScale(picture->getContentSize()));
    background->addChild(picture);
    scene.addChild(background, Z_BACKGROUND);

    // What the preload's frames did not get to is done here, in the same order.
    while (!made.topBar)
        prebuildStep(made, arg);
    scene.addChild(made.topBar, Z_TOP_BAR, TAG_TOP_BAR);

    engine::NodePtr content;
    if (auto* result = std::get_if<BattleResult>(&arg)) {
        if (result->hp > 0) {
            if (!made.drops) prebuildStep(made, arg);
            content = makeScreen(ScreenId::WinLayer, SettledWin{*result, *made.drops, made.winScreen});
        } else {
            ShowAd();
            content = makeScreen(ScreenId::LoseLayer, *result);
        }
    } else if (std::holds_alternative<int>(arg)) {
        ShowAd();
        content = makeScreen(ScreenId::Index);
    } else {
        content = makeScreen(ScreenId::Index);
    }
    scene.addChild(content, Z_CONTENT, TAG_CONTENT);
    scene.addChild(makeScreen(ScreenId::TouchEffect), Z_TOUCH_EFFECT);
    // Every content of the scene leads to the map: its pictures go up now, over the next frames.
    MapLayer::loadAhead(scene);
}

} // namespace

std::vector<std::string> scenePictures() {
    std::vector<std::string> pictures;
    for (const AtlasPreloader::Pair& pair : preloadList())
        pictures.push_back(pair.texture);
    // The bitmap font of the home and result screens (their layouts load it): on the first entry it is
    // not loaded yet, after a battle the purge may have dropped it.
    pictures.emplace_back(FONT_PICTURE);
    pictures.emplace_back(BUTTON_FONT_PICTURE);
    // The loading animation's atlas, read when a level is started from the map.
    pictures.emplace_back(LOADING_PICTURE);
    // What the content shows beside the atlases: the demo plane, the top bar's sparks, the tutorial's box.
    for (std::string& p : playerLookPictures(equippedLoadout()))
        pictures.push_back(std::move(p));
    pictures.emplace_back(newTopLayer::PARTICLE_PICTURE);
    pictures.emplace_back(TextGuideLayer::NPC_PICTURE);
    pictures.emplace_back(TextGuideLayer::FONT_PICTURE);
    // The map, the way on from every screen of the scene: its pictures wait decoded until it is opened.
    for (std::string& p : MapLayer::pictures())
        pictures.push_back(std::move(p));
    return pictures;
}

namespace {

// After a battle, once its scene has faded out: what only the battle showed leaves before the menus'
// pictures are decoded again, so that the two are never held together.
void purgeTheBattle() {
    auto& textures = engine::TextureCache::instance();
    const std::vector<std::string> pictures = scenePictures();
    LoadingLayer::dropBattleAnimations();
    BulletLayer::forgetHitLook();
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    textures.removeUnusedTextures();
    textures.dropPreloadsExcept(pictures);
    textures.preload(pictures);
}

} // namespace

engine::ScenePtr create(IndexSceneArg arg) {
    auto scene = display::newScene();
    // Once the scene before has faded out.
    auto purgeAfterTheFade = [&scene] {
        scene->schedule(
            [self = scene.get()](float) {
                if (engine::Director::instance().isInTransition()) return;
                self->unschedule("purgeTheBattle");
                purgeTheBattle();
            },
            0, "purgeTheBattle");
    };
    // The preload below takes one pair a frame, each waiting for its decode: these decode from now on, so
    // that none of those frames waits. After a battle they start once the battle has gone, still 2 s of
    // loading animation before the preload.
    if (std::holds_alternative<std::monostate>(arg)) {
        engine::TextureCache::instance().preload(scenePictures());
        // The back key leaves a battle straight for the home, which is built at once: what only the
        // battle showed leaves once it has faded out.
        const engine::Scene* before = engine::Director::instance().getRunningScene();
        if (before && before->getName() == "MainScene") purgeAfterTheFade();
    } else if (!engine::Director::instance().getRunningScene()) {
        purgeTheBattle(); // no battle fades out first
    } else {
        // Decoded ahead when the battle ended; the armature below takes them.
        LoadingLayer::preloadAnimation();
        purgeAfterTheFade();
    }
    scene->setName("IndexScene");
    // The closures below are kept by the scheduler, the preloader and the armature: they hold the scene
    // and the armature weakly.
    std::weak_ptr<engine::Scene> sceneRef = scene;
    auto startPreload = [sceneRef, arg](float) {
        auto self = sceneRef.lock();
        if (!self) return;
        // One load in flight at a time, at most one new load per tick; the tick after the last is done
        // stops the timer and builds the content.
        auto made = std::make_shared<Prebuilt>();
        // A win has a third part, its screen, and so starts a frame sooner.
        if (auto* result = std::get_if<BattleResult>(&arg); result && result->hp > 0 && made->idleTicks > 0)
            --made->idleTicks;
        self->schedule(
            [made, arg](float) {
                if (made->idleTicks > 0)
                    --made->idleTicks;
                else
                    prebuildStep(*made, arg);
            },
            0, "prebuild");
        AtlasPreloader::start(*self, preloadList(), "preload", [sceneRef, arg, made] {
            auto self = sceneRef.lock();
            if (!self) return;
            self->unschedule("prebuild");
            self->stopAllActions();
            self->removeChildByTag(TAG_LOADING);
            buildContent(*self, arg, *made);
        });
    };
    if (std::holds_alternative<std::monostate>(arg)) {
        scene->scheduleOnce(startPreload, 0, "startPreload");
        return scene;
    }

    // After a battle: the loading animation plays its intro, then its loop for 2 s, and only then does the
    // preload begin, with the animation's last movement over it.
    auto& armatures = engine::ArmatureDataManager::instance();
    armatures.removeArmatureFileInfo(LOADING_ANIMATION_FILE);
    armatures.addArmatureFileInfo(LOADING_ANIMATION_FILE);
    auto loading = engine::Armature::create(LOADING_ARMATURE);
    if (!loading) {
        // The line naming the armature is printed; the home scene must still come.
        scene->scheduleOnce(startPreload, 0, "startPreload");
        return scene;
    }
    loading->setPosition(320, 480);
    scene->addChild(loading, Z_LOADING, TAG_LOADING);
    std::weak_ptr<engine::Armature> loadingRef = loading;
    loading->getAnimation()->setMovementEventCallFunc(
        [sceneRef, loadingRef, startPreload](engine::Armature* armature, engine::MovementEventType type,
                                             const std::string& id) {
            if (type != engine::MovementEventType::Complete || id != LOADING_INTRO) return;
            armature->getAnimation()->playWithIndex(1);
            auto self = sceneRef.lock();
            if (!self) return;
            self->scheduleOnce(
                [sceneRef, loadingRef, startPreload](float dt) {
                    auto self = sceneRef.lock();
                    auto anim = loadingRef.lock();
                    if (self && anim && self->getChildByTag(TAG_LOADING) == anim.get())
                        anim->getAnimation()->playWithIndex(2);
                    startPreload(dt);
                },
                LOADING_HOLD_SECONDS, "loadingHold");
        });
    loading->getAnimation()->playWithIndex(0);
    return scene;
}

} // namespace IndexScene
