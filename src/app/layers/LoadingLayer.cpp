#include "app/layers/LoadingLayer.h"

#include <algorithm>
#include <set>

#include "app/MyApp.h"
#include "app/scenes/IndexScene.h"
#include "app/sprites/Enemy.h"
#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Player.h"
#include "app/tables/dataEnemy.h"
#include "app/tables/dataLevel.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Animation.h"
#include "engine/Armature.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Bone.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/WeakRef.h"
#include <algorithm>
#include <cstdio>
#include <memory>

namespace LoadingLayer {

namespace {

constexpr int BOSS_ID_BASE = 100000;
constexpr const char* LAST_MOVEMENT = "loading3";
// The bosses' beams; the purge drops it with the menus' pictures when a map screen showed it.
constexpr const char* FIGHTING_GUIDE = "FightingGuide";
constexpr const char* PREVIEW_PLANE_PICTURE = "res/player/plane0.png";
constexpr const char* ENEMY_BEAM_PICTURE = "res/enemy/laser/e_laser.png";

// Decodes the texture on the loader's worker, then adds the frame list on the game thread.
LoadStep atlasStep(const std::string& plist, const std::string& texture) {
    auto loaded = std::make_shared<bool>(false);
    return {plist,
            [plist, texture, loaded] {
                engine::TextureCache::instance().addImageAsync(texture, [plist, texture, loaded](auto t) {
                    if (t) display::addSpriteFramesWithFile(plist, texture);
                    *loaded = true;
                });
                return false;
            },
            [loaded] { return *loaded; },
            texture};
}

LoadStep syncStep(std::string what, std::function<void()> fn) {
    return {std::move(what),
            [fn = std::move(fn)] {
                fn();
                return true;
            },
            {},
            {}};
}

struct FrameAnimation {
    const char *name, *prefix;
    int count;
    float delay;
};
constexpr const char* BOMB_ANIMATION = "bb2";
constexpr FrameAnimation BATTLE_ANIMATIONS[] = {
    {"burn", "burn", 6, 0.1f}, {"hit", "hit", 5, 0.025f}, {BOMB_ANIMATION, "bb2_", 21, 0.1f}};

void addFrameAnimation(const FrameAnimation& a) {
    auto animation = engine::Animation::create({}, a.delay);
    for (int n = 1; n <= a.count; ++n)
        animation->addSpriteFrameWithName(a.prefix + std::to_string(n) + ".png");
    engine::AnimationCache::instance().addAnimation(animation, a.name);
}

// The ordinary enemies' own pictures, each once, added to `pictures` where not there yet.
void addEnemyPictures(const LevelWaves& level, std::vector<std::string>& pictures) {
    std::set<int> kinds;
    for (const Wave& wave : level.waves)
        for (const WaveEntry& e : wave.entries)
            if (e.enemyID <= BOSS_ID_BASE && kinds.insert(e.enemyID).second)
                if (auto record = dataEnemy::getEnemy(e.enemyID))
                    for (std::string& p : Enemy::pictureFiles(*record))
                        if (std::find(pictures.begin(), pictures.end(), p) == pictures.end())
                            pictures.push_back(std::move(p));
}

} // namespace

int bossOfLastWave(const LevelWaves& level) {
    if (level.waves.empty()) return 0;
    for (const WaveEntry& e : level.waves.back().entries)
        if (e.enemyID > BOSS_ID_BASE) return e.enemyID / BOSS_ID_BASE;
    return 0;
}

bool bossesFireBeams(const LevelWaves& level) {
    for (const Wave& wave : level.waves)
        for (const WaveEntry& e : wave.entries) {
            if (e.enemyID <= BOSS_ID_BASE) continue;
            // Either form; a boss with one form has no row after its own.
            for (int id : {e.enemyID, e.enemyID + 1})
                if (auto boss = dataEnemy::getEnemy(id); boss && !boss->laser.empty()) return true;
        }
    return false;
}

std::vector<std::string> animationPictures() {
    return {IndexScene::LOADING_PICTURE, GAME_IMAGE.INDEX_BG_IMAGE};
}

void releaseAnimation() {
    engine::ArmatureDataManager::instance().removeArmatureFileInfo(IndexScene::LOADING_ANIMATION_FILE);
    engine::TextureCache::instance().removeUnusedTextures(animationPictures());
}

void preloadAnimation() {
    engine::TextureCache::instance().preload(animationPictures());
}

void dropBattleAnimations() {
    for (const FrameAnimation& a : BATTLE_ANIMATIONS)
        engine::AnimationCache::instance().removeAnimation(a.name);
}

void releaseFieldArt(int levelId) {
    auto& frames = engine::SpriteFrameCache::instance();
    for (const char* list : {GAME_IMAGE.ENEMY_PLANE_FILE, GAME_IMAGE.WARNING_FILE, EnemyLaser::ATLAS})
        frames.removeSpriteFramesFromFile(list);
    std::vector<std::string> pictures{GAME_IMAGE.ENEMY_PLANE_IMAGE, GAME_IMAGE.WARNING_IMAGE,
                                      EnemyLaser::PICTURE};
    if (auto level = dataLevel::getLevel(levelId)) {
        if (const int boss = bossOfLastWave(*level))
            pictures.push_back("res/boss/b" + std::to_string(boss * 10) + ".png");
        addEnemyPictures(*level, pictures);
    }
    engine::TextureCache::instance().removeUnusedTextures(pictures);
}

bool releaseBombArt() {
    engine::AnimationCache::instance().removeAnimation(BOMB_ANIMATION);
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(GAME_IMAGE.BB_ANIM_FILE);
    auto& textures = engine::TextureCache::instance();
    textures.removeUnusedTextures({GAME_IMAGE.BB_ANIM_IMAGE});
    return textures.getTextureForKey(GAME_IMAGE.BB_ANIM_IMAGE) == nullptr;
}

bool loadBossArt(int boss) {
    const std::string path = "res/boss/b" + std::to_string(boss);
    if (engine::ArmatureDataManager::instance().addArmatureFileInfo(path)) return true;
    echoError("LoadingLayer: boss art " + path + " could not be loaded; the battle goes on without it");
    return false;
}

std::vector<LoadStep> levelLoadSteps(int levelId) {
    std::vector<LoadStep> steps;
    steps.push_back(syncStep("purge", [levelId] {
        // The menus' frames and pictures that nothing shows any more make room for the battle's: frames
        // first, since a cached frame holds its picture. Those the battle reads again start decoding now;
        // the home scene loads the others again on its workers.
        auto& textures = engine::TextureCache::instance();
        // Those already here (the HUD's) are held through it: decoding them again would hold them twice
        // for a while.
        const std::vector<std::string> pictures = levelPictures(levelId);
        std::vector<engine::TexturePtr> kept;
        for (const std::string& p : pictures)
            if (engine::TexturePtr t = textures.getTextureForKey(p)) kept.push_back(std::move(t));
        engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
        textures.removeUnusedTextures();
        // What the menus decoded ahead and never showed would otherwise wait decoded through the battle.
        textures.dropPreloadsExcept(pictures);
        textures.preload(pictures);
    }));
    auto level = dataLevel::getLevel(levelId);
    if (!level) {
        echoError("LoadingLayer: level " + std::to_string(levelId) + " has no waves");
        return steps;
    }
    if (const int boss = bossOfLastWave(*level)) {
        steps.push_back(atlasStep(GAME_IMAGE.WARNING_FILE, GAME_IMAGE.WARNING_IMAGE));
        steps.push_back(syncStep("boss", [boss] { loadBossArt(boss); }));
    }
    const std::string scene = std::to_string(level->sceneID);
    const std::string bg = "res/scenes/bg" + scene + ".jpg";
    auto bgLoaded = std::make_shared<bool>(false);
    steps.push_back({bg,
                     [bg, bgLoaded] {
                         engine::TextureCache::instance().addImageAsync(
                             bg, [bgLoaded](auto) { *bgLoaded = true; });
                         return false;
                     },
                     [bgLoaded] { return *bgLoaded; },
                     bg});
    steps.push_back(atlasStep("res/scenes/fg" + scene + ".plist", "res/scenes/fg" + scene + ".png"));
    steps.push_back(syncStep("music", [] {
        // By its full path, the key under which the battle scene then plays it.
        const std::string music = engine::services().files.fullPath(GAME_SOUND.GAME_BG_0);
        if (auto& audio = engine::services().audio)
            audio->preloadMusic(music.empty() ? GAME_SOUND.GAME_BG_0 : music);
    }));
    for (auto [plist, texture] : {
             std::pair{GAME_IMAGE.PLAYER_BULLET_FILE, GAME_IMAGE.PLAYER_BULLET_IMAGE},
             std::pair{GAME_IMAGE.ANIMATION_BURN_FILE, GAME_IMAGE.ANIMATION_BURN_IMAGE},
             std::pair{GAME_IMAGE.ANIMATION_HIT_FILE, GAME_IMAGE.ANIMATION_HIT_IMAGE},
             std::pair{GAME_IMAGE.ENEMY_BULLET_FILE, GAME_IMAGE.ENEMY_BULLET_IMAGE},
             std::pair{GAME_IMAGE.ENEMY_PLANE_FILE, GAME_IMAGE.ENEMY_PLANE_IMAGE},
             std::pair{GAME_IMAGE.REWARD_FILE, GAME_IMAGE.REWARD_IMAGE},
             std::pair{GAME_IMAGE.JET_FILE, GAME_IMAGE.JET_IMAGE},
             std::pair{GAME_IMAGE.BB_ANIM_FILE, GAME_IMAGE.BB_ANIM_IMAGE},
         })
        steps.push_back(atlasStep(plist, texture));
    steps.push_back(syncStep("animations", [] {
        for (const FrameAnimation& a : BATTLE_ANIMATIONS)
            addFrameAnimation(a);
    }));
    return steps;
}

std::vector<std::string> levelPictures(int levelId) {
    std::vector<std::string> pictures;
    for (const LoadStep& step : levelLoadSteps(levelId))
        if (!step.picture.empty()) pictures.push_back(step.picture);
    if (auto level = dataLevel::getLevel(levelId)) {
        if (const int boss = bossOfLastWave(*level))
            pictures.push_back("res/boss/b" + std::to_string(boss * 10) + ".png"); // its armature's atlas
        if (bossesFireBeams(*level)) pictures.emplace_back(ENEMY_BEAM_PICTURE);
        // The ordinary enemies' own pictures: the battle makes its spare enemies when it starts.
        addEnemyPictures(*level, pictures);
    }
    // The HUD's atlases (the purge has just dropped the menus' copies) and the guide's, which every battle
    // loads. The end banner's is decoded as the battle ends (MainLayer), not waiting through it.
    for (const char* p : {"res/cui/newui/tongyong.png", GAME_IMAGE.PROPS_IMAGE, "res/cui/newui/qitatishi.png",
                          GAME_IMAGE.GUIDE_IMG})
        pictures.emplace_back(p);
    // The plane the battle scene builds.
    for (std::string& p : playerLookPictures(equippedLoadout()))
        pictures.push_back(std::move(p));
    // The preview plane of the first battle's tip, only while that tip is still to come: nothing else in
    // a battle takes it, and untaken it would stay decoded for the whole battle.
    if (engine::services().settings && engine::services().settings->getInt(FIGHTING_GUIDE, 1) == 1)
        pictures.emplace_back(PREVIEW_PLANE_PICTURE);
    return pictures;
}

engine::LayerPtr create(int levelId, double levelPower) {
    engine::TextureCache::instance().preload(levelPictures(levelId));
    auto layer = display::newLayer();
    layer->setName("LoadingLayer");
    engine::Layer* self = layer.get();

    struct State {
        std::vector<LoadStep> steps;
        std::size_t next = 0;
        bool waiting = false;
        bool loading = false;
        bool entered = false;
        engine::NodeRef<engine::Armature> armature; // a child of the layer
    };
    auto state = std::make_shared<State>();

    auto enter = [state, levelId, levelPower] {
        if (state->entered) return;
        state->entered = true;
        MyApp::enterMainScene(levelId, levelPower);
    };
    auto loaded = [self, state, enter] {
        self->scheduleOnce(
            [state, enter](float) {
                if (state->armature)
                    state->armature->getAnimation()->playWithIndex(2);
                else
                    enter();
            },
            HOLD_SECONDS, "loadingHold");
    };
    // A few steps a frame; a step that finishes later holds the queue until it has.
    auto startLoad = [self, state, levelId, loaded] {
        if (state->loading) return;
        state->loading = true;
        state->steps = levelLoadSteps(levelId);
        self->schedule(
            [self, state, loaded](float) {
                for (int ran = 0; ran < STEPS_PER_FRAME;) {
                    if (state->waiting) {
                        if (!state->steps[state->next - 1].done()) return;
                        state->waiting = false;
                    }
                    if (state->next == state->steps.size()) {
                        self->unschedule("levelLoad");
                        loaded();
                        return;
                    }
                    LoadStep& step = state->steps[state->next++];
                    ++ran;
                    if (!step.run()) state->waiting = true;
                }
            },
            0, "levelLoad");
    };

    auto& armatures = engine::ArmatureDataManager::instance();
    armatures.removeArmatureFileInfo(IndexScene::LOADING_ANIMATION_FILE);
    armatures.addArmatureFileInfo(IndexScene::LOADING_ANIMATION_FILE);
    auto armature = engine::Armature::create(IndexScene::LOADING_ARMATURE);
    if (!armature) {
        // Reported by the armature; the battle still comes.
        self->scheduleOnce([startLoad](float) { startLoad(); }, 0, "startLoad");
        return layer;
    }
    armature->setPosition(320, 480);
    // The sky behind it is drawn for a 1140-high screen around (320, 570); on a taller one it is
    // enlarged about its middle until it reaches the top as well as the bottom.
    if (engine::Bone* sky = armature->getBone("sky"))
        if (engine::Sprite* picture = sky->getDisplayRenderNode()) {
            const engine::Vec2 middle = picture->convertToWorldSpace(
                {picture->getContentSize().width / 2, picture->getContentSize().height / 2});
            const float high = picture->getContentSize().height;
            const float reach = 2 * std::max(middle.y, display::height - middle.y);
            if (high > 0 && reach > high) picture->setScale(reach / high);
        }
    state->armature = armature.get();
    layer->addChild(armature);
    armature->getAnimation()->setMovementEventCallFunc(
        [startLoad, enter](engine::Armature* a, engine::MovementEventType type, const std::string& id) {
            if (type != engine::MovementEventType::Complete) return;
            engine::logDebug("%s", id.c_str());
            if (id == IndexScene::LOADING_INTRO) {
                a->getAnimation()->playWithIndex(1);
                startLoad();
            } else if (id == LAST_MOVEMENT) {
                enter();
            }
        });
    armature->getAnimation()->playWithIndex(0);
    return layer;
}

} // namespace LoadingLayer
