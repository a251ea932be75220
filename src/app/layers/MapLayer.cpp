#include "app/layers/MapLayer.h"

#include "AudioUtil.h"
#include "app/GameInfo.h"
#include "app/MyApp.h"
#include "app/layers/BackKey.h"
#include "app/layers/LevelInfoUI.h"
#include "app/layers/PubDialog.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/BitmapFont.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/WeakRef.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace MapLayer {

namespace {

constexpr std::array<engine::Vec2, 51> POSITIONS = {{
    {500, 190},  {250, 230},  {100, 400},  {270, 570},  {480, 650},  {600, 790},  {320, 910},  {100, 1030},
    {100, 1300}, {350, 1300}, {350, 1490}, {500, 1630}, {500, 1880}, {200, 1700}, {100, 1920}, {350, 1990},
    {350, 2160}, {420, 2360}, {300, 2560}, {200, 2810}, {220, 3090}, {320, 2940}, {400, 2660}, {550, 2850},
    {550, 3050}, {550, 3290}, {480, 3530}, {100, 3350}, {220, 3600}, {480, 3740}, {280, 3890}, {280, 4140},
    {150, 4340}, {100, 4580}, {150, 4850}, {450, 4890}, {450, 5170}, {320, 5310}, {170, 5450}, {540, 5650},
    {150, 5690}, {320, 6010}, {420, 6230}, {460, 6450}, {320, 6670}, {100, 6890}, {280, 7090}, {400, 7350},
    {200, 7600}, {350, 8000}, {320, 8350},
}};
constexpr int CYCLE = 41; // levels 11..51 repeat
constexpr float DESIGN_HEIGHT = 960;
constexpr float DOT_SPACING = 11;
constexpr std::uint8_t STATIC_DOT_OPACITY = 100;
constexpr engine::Color3B BOSS_TINT{254, 126, 130}, NORMAL_TINT{0, 236, 247};

engine::Scene* runningScene() {
    return engine::Director::instance().getRunningScene();
}

void playTouch() {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT, false);
}

bool isBoss(int levelId) {
    auto info = dataLevel::getLevelInfo(levelId);
    return info && info->bossTexture.has_value();
}

engine::SpritePtr frameSprite(const std::string& name) {
    auto s = engine::Sprite::createWithSpriteFrameName(name);
    if (!s) {
        engine::logWarning("map: no frame %s", name.c_str());
        s = engine::Sprite::create();
    }
    return s;
}

engine::AnimationPtr framesAnimation(const std::vector<std::string>& names, float delay, int loops) {
    std::vector<engine::SpriteFramePtr> frames;
    for (const auto& n : names)
        if (auto f = engine::SpriteFrameCache::instance().getSpriteFrameByName(n)) frames.push_back(f);
    return engine::Animation::create(frames, delay, loops);
}

std::vector<std::string> numbered(const std::string& prefix, const std::string& suffix, int from, int to,
                                  int step = 1) {
    std::vector<std::string> out;
    for (int i = from; i <= to; i += step)
        out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

// The levels' numbers, and the page of that bitmap font.
constexpr const char* NUMBER_FONT = "res/fonts/font1.fnt";
constexpr const char* NUMBER_FONT_PICTURE = "res/fonts/font1.png";

struct Map {
    std::weak_ptr<engine::Layer> layer;
    engine::NodeRef<engine::Node> background;
    engine::NodeRef<engine::Node> decor;
    engine::NodeRef<engine::Node> levels;
    std::vector<engine::NodeRef<engine::Node>> nodes; // by level id - 1
    int count = 0, cleared = 0, stars = 0;
    float top = 0;
    bool guide = false;
    // The drag.
    bool dragging = false;
    float startY = 0;
    std::array<float, 3> startLayers{};
    int dragFrames = 0;
    float speed = 0;
    float speedSign = 0;
};

float clampLayer(const Map& m, float y, int divisor) {
    return std::clamp(y, lowerBound(m.top, display::height, divisor), 0.0f);
}

void placeLayers(Map& m, float levelsY, bool clamp) {
    float bg = levelsY / 4, dc = levelsY / 2, lv = levelsY;
    if (clamp) {
        bg = clampLayer(m, bg, 1);
        dc = clampLayer(m, dc, 2);
        lv = clampLayer(m, lv, 4);
    }
    m.background->setPositionY(bg);
    m.decor->setPositionY(dc);
    m.levels->setPositionY(lv);
}

void openLevel(Map& m, int levelId) {
    engine::Scene* scene = runningScene();
    auto layer = m.layer.lock();
    engine::Node* home = layer && layer->getParent() ? layer->getParent() : scene;
    if (!home) return;
    // One level dialog at a time. A level info that stepped aside for the power question is left behind
    // hidden once that question has gone (closed, or the plane screen taken instead): it is not open, so
    // it goes rather than blocking the map.
    std::vector<engine::NodePtr> stale;
    for (const auto& child : home->getChildren()) {
        if (child->getTag() != TAG_LEVEL_DIALOG) continue;
        if (child->isVisible()) return;
        stale.push_back(child);
    }
    for (const auto& child : stale)
        child->removeFromParent();
    auto info = dataLevel::getLevelInfo(levelId);
    if (!info) return;
    if (info->condition > m.stars) {
        ConditionDialogOptions o;
        o.str = std::string(GAME_MSG_TEXT.TEXT_7) + std::to_string(info->condition);
        o.sum_s = m.stars;
        home->addChild(PubDialog::newConditionDialog(o), 0, TAG_LEVEL_DIALOG);
        return;
    }
    if (info->bossTexture) {
        home->addChild(LevelInfoUI::newBossLevelInfoLayer(levelId, m.stars), 0, TAG_LEVEL_DIALOG);
        return;
    }
    if (m.guide && scene) scene->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER);
    home->addChild(LevelInfoUI::newLevelInfoLayer(levelId, m.stars), 0, TAG_LEVEL_DIALOG);
}

// A tap on the node's own rectangle that a move of more than 10 px cancels; it does not swallow, so
// the same touch drags the map.
void addTap(const std::shared_ptr<Map>& m, engine::Node& node, int levelId) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    auto cancelled = std::make_shared<bool>(false);
    engine::Node* n = &node;
    listener->onTouchBegan = [n, cancelled](const engine::Touch& t) {
        const engine::Vec2 p = n->convertToNodeSpace(t.getLocation());
        const engine::Size s = n->getContentSize();
        if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
        *cancelled = false;
        return true;
    };
    listener->onTouchMoved = [cancelled](const engine::Touch& t) {
        const engine::Vec2 d = t.getLocation() - t.getStartLocation();
        if (std::hypot(d.x, d.y) > TAP_SLOP) *cancelled = true;
    };
    std::weak_ptr<Map> weak = m;
    listener->onTouchEnded = [weak, cancelled, levelId](const engine::Touch&) {
        playTouch();
        auto map = weak.lock();
        if (map && !*cancelled) openLevel(*map, levelId);
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, n);
}

// The tap of a node unlocked by the first-pass animation: the 100 × 100 square at its lower left corner,
// at once on the touch's beginning, swallowed.
void addUnlockedTap(const std::shared_ptr<Map>& m, engine::Node& node, int levelId) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    engine::Node* n = &node;
    std::weak_ptr<Map> weak = m;
    listener->onTouchBegan = [n, weak, levelId](const engine::Touch& t) {
        const engine::Vec2 p = n->convertToNodeSpace(t.getLocation());
        if (p.x < 0 || p.y < 0 || p.x > 100 || p.y > 100) return false;
        playTouch();
        if (auto map = weak.lock()) openLevel(*map, levelId);
        return true;
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, n);
}

// While the tutorial points somewhere on the map, the current level's marker would be a second arrow
// competing with it: the pointer is the one arrow shown.
void hideMarkerWhileGuiding(Map& m) {
    if (!m.guide) return;
    for (engine::Node* node : m.nodes)
        if (engine::Node* marker = node->getChildByName("marker")) marker->setVisible(false);
}

void setActiveLook(Map& m, int levelId) {
    engine::Node* node = m.nodes[std::size_t(levelId - 1)];
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    const bool boss = isBoss(levelId);
    if (sprite) {
        if (auto f = engine::SpriteFrameCache::instance().getSpriteFrameByName(boss ? "jihuohong.png"
                                                                                    : "jihuolan.png"))
            sprite->setSpriteFrame(f);
    }
    for (auto& c : node->getChildren())
        c->setVisible(false);
    const engine::Size s = node->getContentSize();
    auto glow = frameSprite("item_select1.png");
    glow->setPosition(s.width / 2, s.height / 2);
    glow->setColor(boss ? BOSS_TINT : NORMAL_TINT);
    glow->runAction(engine::RepeatForever(
        engine::Animate(framesAnimation(numbered("item_select", ".png", 1, 15), 0.08f, 1))));
    glow->setName("glow");
    node->addChild(glow, 2);
    auto marker = frameSprite("dangqiantishi.png");
    marker->setPosition(s.width / 2, s.height + 30);
    marker->setName("marker");
    marker->runAction(engine::RepeatForever(
        engine::Sequence({engine::MoveBy(0.5f, {0, 20}), engine::MoveBy(0.5f, {0, -20})})));
    node->addChild(marker, 3);
    hideMarkerWhileGuiding(m);
}

engine::NodePtr buildNode(const Map& m, int i) {
    const bool boss = isBoss(i);
    const engine::Vec2 at = levelPosition(i);
    engine::SpritePtr node;
    if (i <= m.cleared) {
        node = frameSprite(boss ? "jihuohong.png" : "jihuolan.png");
        const engine::Size s = node->getContentSize();
        auto plate = frameSprite("guankaxingji.png");
        plate->setScale(0.9f);
        plate->setPosition(s.width / 2, s.height / 2 - 50);
        node->addChild(plate, 1);
        const LevelProgress* p = dataUser::getLevels().find(i);
        const int best = p ? std::clamp(p->star, 0, 3) : 0;
        for (int k = 0; k < best; ++k) {
            auto star = frameSprite("xiaoxingxing.png");
            star->setPosition(s.width / 2 - 30 + 30 * k, s.height / 2 - 50);
            node->addChild(star, 2);
        }
        if (boss) {
            auto mark = frameSprite("kouluo.png");
            mark->setPosition(65, 90);
            node->addChild(mark, 2);
        } else {
            auto number = engine::BitmapLabel::create(std::to_string(i), NUMBER_FONT);
            if (number) {
                number->setScale(1.3f);
                number->setPosition(s.width / 2, s.height / 2 + 20);
                number->setName("number");
                node->addChild(number, 2);
            }
        }
    } else if (i == m.cleared + 1) {
        auto info = dataLevel::getLevelInfo(i);
        const bool locked = info && info->condition > m.stars;
        if (locked) {
            node = frameSprite("jiesuoguankadi.png");
            const engine::Size s = node->getContentSize();
            auto lock = frameSprite("jiesuoguankasuo.png");
            lock->setPosition(s.width / 2, s.height / 2 + 50);
            lock->setName("lock");
            node->addChild(lock, 1);
        } else {
            node = frameSprite(boss ? "weijihuoguanka da.png" : "weijihuoguanka xiao.png");
        }
    } else {
        node = frameSprite(boss ? "weijihuoguanka da.png" : "weijihuoguanka xiao.png");
    }
    node->setPosition(at);
    node->setName("level" + std::to_string(i));
    return node;
}

// Dot k of n on the path from a to b.
engine::Vec2 dotAt(engine::Vec2 a, engine::Vec2 b, int k, int n) {
    const float f = float(k) / float(n);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

float pathAngle(engine::Vec2 a, engine::Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0) return dy > 0 ? 90.0f : -90.0f;
    float angle = std::atan(dy / dx) * 180.0f / float(M_PI);
    if (dx < 0) angle += 180;
    return angle;
}

int dotCount(engine::Vec2 a, engine::Vec2 b) {
    return int(std::floor(std::hypot(b.x - a.x, b.y - a.y) / DOT_SPACING));
}

void addDot(engine::Node& levels, engine::Vec2 a, engine::Vec2 b, int k, int n, const char* frame,
            std::uint8_t opacity, int z) {
    auto dot = frameSprite(frame);
    dot->setPosition(dotAt(a, b, k, n));
    dot->setRotation(-pathAngle(a, b));
    dot->setOpacity(opacity);
    levels.addChild(dot, z);
}

// The whole dotted path from level `from` to the next, beneath the nodes.
void drawPath(Map& m, int from, const char* frame) {
    const engine::Vec2 a = levelPosition(from), b = levelPosition(from + 1);
    const int n = dotCount(a, b);
    for (int k = 1; k <= n; ++k)
        addDot(*m.levels, a, b, k, n, frame, STATIC_DOT_OPACITY, 0);
}

// Bright between cleared levels, grey beyond.
void drawPaths(Map& m) {
    for (int i = 1; i < m.count; ++i)
        drawPath(m, i, i <= m.cleared - 1 ? "load.png" : "loadGray.png");
}

void startFirstPass(const std::shared_ptr<Map>& m, engine::Layer& layer) {
    const int from = m->cleared, to = m->cleared + 1;
    const engine::Vec2 a = levelPosition(from), b = levelPosition(to);
    const int n = dotCount(a, b);
    auto counter = std::make_shared<int>(0);
    auto k = std::make_shared<int>(1);
    auto burstStarted = std::make_shared<bool>(false);
    std::weak_ptr<Map> weak = m;
    layer.scheduleUpdate(
        [weak, a, b, n, counter, k, burstStarted, to](float) {
            auto map = weak.lock();
            if (!map) return;
            if (*counter == DOT_FRAMES * *k && *k <= n) {
                addDot(*map->levels, a, b, *k, n, "load.png", 255, 0);
                ++*k;
            }
            ++*counter;
            if (*k < n || *burstStarted) return;
            *burstStarted = true;
            dataUser::setIsFirstPass(false);
            engine::Node* node = map->nodes[std::size_t(to - 1)];
            auto burst = frameSprite("item_start1.png");
            burst->setColor(isBoss(to) ? BOSS_TINT : NORMAL_TINT);
            burst->setPosition(node->getPositionX(), node->getPositionY() + 85);
            burst->setName("unlockBurst");
            burst->runAction(engine::Sequence({
                engine::Animate(framesAnimation(numbered("item_start", ".png", 1, 6), 0.08f, 1)),
                engine::CallFunc([weak, to] {
                    auto mm = weak.lock();
                    if (!mm) return;
                    AudioUtil::playEffect(GAME_SOUND.LEVEL_UNLOCK_EFFECT, false);
                    setActiveLook(*mm, to);
                    addUnlockedTap(mm, *mm->nodes[std::size_t(to - 1)], to);
                }),
                engine::RemoveSelf(),
            }));
            map->levels->addChild(burst, 5);
        },
        "firstPass");
}

// Nine decorative sprites between y 200 and 4600, each in its own endless motion.
engine::NodePtr buildDecor(Map& m) {
    auto decor = display::newNode();
    m.decor = decor.get();
    auto add = [&](const char* frame, float x, float y, float scale) {
        auto s = frameSprite(frame);
        s->setPosition(x, y);
        s->setScale(scale);
        decor->addChild(s);
        return s;
    };
    add("earth.png", 480, 700, 1);
    add("proStar.png", 150, 1300, 0.7f);
    auto fire = add("fireBall (1).png", 520, 1900, 3);
    fire->setRotation(180);
    fire->runAction(engine::RepeatForever(
        engine::Animate(framesAnimation(numbered("fireBall (", ").png", 1, 10), 0.12f, 1))));
    add("haha.png", 120, 2400, 1)->runAction(engine::RepeatForever(engine::RotateBy(400, 360)));
    for (auto [frame, x, y] :
         {std::tuple{"bigStone.png", 560.0f, 2900.0f}, {"smallStar.png", 500.0f, 3300.0f}}) {
        add(frame, x, y, 1.5f)
            ->runAction(engine::RepeatForever(
                engine::Sequence({engine::MoveBy(20, {-400, 0}), engine::MoveBy(20, {400, 0})})));
    }
    add("star3.png", 200, 3700, 4)
        ->runAction(engine::RepeatForever(
            engine::Animate(framesAnimation(numbered("star", ".png", 3, 39, 4), 0.08f, 1))));
    add("star2.png", 480, 4100, 2)->runAction(engine::RepeatForever(engine::RotateBy(400, -360)));
    add("xingyun.png", 300, 4600, 2);
    return decor;
}

void showTutorial(Map& m, engine::ui::Widget* back) {
    engine::Scene* scene = runningScene();
    if (!scene) return;
    const int step = GuideProgress::read(GuideProgress::Reader::Map);
    engine::Vec2 at;
    engine::Size size{90, 90};
    switch (step) {
    case 1:
        at = {500, 198};
        break;
    case 2:
        if (!back || !back->getParent()) return;
        at = back->getParent()->convertToWorldSpace(back->getPosition());
        size = {back->getContentSize().width * back->getScaleX(),
                back->getContentSize().height * back->getScaleY()};
        break;
    case 3: {
        const LevelList& levels = dataUser::getLevels();
        const bool oneCleared = levels.count() == 1 && levels.find(1)->star > 0;
        at = oneCleared ? engine::Vec2{250, 238} : engine::Vec2{500, 198};
        break;
    }
    default:
        return;
    }
    auto guide = GuidLayer::create();
    scene->addChild(guide, GuidLayer::Z_ORDER, GuidLayer::TAG_SCREEN_POINTER);
    guide->showGuideLayer(at, size);
    m.guide = true;
    hideMarkerWhileGuiding(m);
}

void listenDrag(const std::shared_ptr<Map>& m, engine::Layer& layer) {
    auto listener = engine::EventListenerTouchAllAtOnce::create();
    std::weak_ptr<Map> weak = m;
    engine::Layer* owner = &layer;
    listener->onTouchesBegan = [weak, owner](const std::vector<engine::Touch>& touches) {
        auto map = weak.lock();
        if (!map || map->dragging || touches.empty()) return;
        map->dragging = true;
        map->startY = touches.front().getLocation().y;
        map->startLayers = {map->background->getPositionY(), map->decor->getPositionY(),
                            map->levels->getPositionY()};
        map->dragFrames = 0;
        Map* raw = map.get();
        // Counting the drag's frames replaces a running fling.
        owner->scheduleUpdate([raw](float) { ++raw->dragFrames; }, "drag");
    };
    listener->onTouchesMoved = [weak](const std::vector<engine::Touch>& touches) {
        auto map = weak.lock();
        if (!map || !map->dragging || touches.empty()) return;
        const float dy = touches.front().getLocation().y - map->startY;
        map->background->setPositionY(clampLayer(*map, map->startLayers[0] + dy / 4, 1));
        map->decor->setPositionY(clampLayer(*map, map->startLayers[1] + dy / 2, 2));
        map->levels->setPositionY(clampLayer(*map, map->startLayers[2] + dy, 4));
    };
    listener->onTouchesEnded = [weak, owner](const std::vector<engine::Touch>& touches) {
        auto map = weak.lock();
        if (!map || !map->dragging || touches.empty()) return;
        map->dragging = false;
        const float dy = touches.front().getLocation().y - map->startY;
        owner->unschedule("drag");
        if (map->dragFrames >= FLING_FRAMES) return;
        // A drag that ends in the frame it began takes the cap when it moved: nothing to divide by.
        float speed = map->dragFrames > 0 ? dy / float(map->dragFrames) : (dy == 0 ? 0 : dy);
        speed = std::clamp(speed, -FLING_CAP, FLING_CAP);
        if (map->dragFrames == 0 && dy != 0) speed = dy > 0 ? FLING_CAP : -FLING_CAP;
        map->speed = speed;
        map->speedSign = speed > 0 ? 1.0f : (speed < 0 ? -1.0f : 0.0f);
        Map* raw = map.get();
        owner->scheduleUpdate(
            [raw](float) {
                if (raw->speedSign == 0) return;
                raw->speed -= FLING_DRAG * raw->speedSign;
                if (raw->speed * raw->speedSign <= 0) {
                    raw->speedSign = 0;
                    return;
                }
                raw->background->setPositionY(
                    clampLayer(*raw, raw->background->getPositionY() + raw->speed / 4, 1));
                raw->decor->setPositionY(clampLayer(*raw, raw->decor->getPositionY() + raw->speed / 2, 2));
                raw->levels->setPositionY(clampLayer(*raw, raw->levels->getPositionY() + raw->speed, 4));
            },
            "drag");
    };
    listener->onTouchesCancelled = listener->onTouchesEnded;
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, owner);
}

// The atlases the map draws from; none is dropped when the map closes.
const std::array<std::pair<const char*, const char*>, 5> ATLASES{{
    {"res/cui/newui/zhujiemian.plist", "res/cui/newui/zhujiemian.png"},
    {GAME_IMAGE.WORLD_FILE, "res/world/world.png"},
    {GAME_IMAGE.WORLD_STAR_FILE, GAME_IMAGE.WORLD_STAR_IMAGE},
    {"res/animation/fireBall.plist", "res/animation/fireBall.png"},
    {"res/animation/item_animat.plist", "res/animation/item_animat.png"},
}};

// A list the home scene loaded ahead, whole still, is not read again.
void loadAtlases() {
    for (const auto& [plist, image] : ATLASES)
        if (!engine::SpriteFrameCache::instance().holdsFramesOf(plist, image))
            display::addSpriteFramesWithFile(plist, image);
}

// The steps of loadAhead, in the order pictures() lists them: the background, the atlases, the number
// font's page.
constexpr std::size_t AHEAD_STEPS = ATLASES.size() + 2;

const char* aheadPicture(std::size_t step) {
    if (step == 0) return BACKGROUND;
    return step <= ATLASES.size() ? ATLASES[step - 1].second : NUMBER_FONT_PICTURE;
}

void loadAheadStep(std::size_t step) {
    if (step == 0)
        engine::TextureCache::instance().addImage(BACKGROUND);
    else if (step <= ATLASES.size())
        display::addSpriteFramesWithFile(ATLASES[step - 1].first, ATLASES[step - 1].second);
    else
        engine::BitmapFont::load(NUMBER_FONT);
}

// The progress as it stands now: the map shows this snapshot for as long as it lives.
std::shared_ptr<Map> readProgress(const engine::LayerPtr& layer) {
    auto m = std::make_shared<Map>();
    m->layer = layer;
    m->count = dataLevel::getLevelCnt();
    const MapProgress progress = countProgress(dataUser::getLevels());
    m->cleared = std::min(progress.cleared, m->count);
    m->stars = progress.stars;
    m->top = m->count > 0 ? levelPosition(m->count).y : 0;
    return m;
}

// Every level's node; the cleared ones answer a tap at once, and level 1 does for a new player.
void addLevelNodes(const std::shared_ptr<Map>& m, engine::Node& levels) {
    for (int i = 1; i <= m->count; ++i) {
        auto node = buildNode(*m, i);
        m->nodes.push_back(node.get());
        levels.addChild(node, 1);
        if (i <= m->cleared || (m->cleared == 0 && i == 1)) addTap(m, *node, i);
    }
}

// The levels layer: nodes, then the dotted paths beneath them.
engine::NodePtr buildLevels(const std::shared_ptr<Map>& m) {
    auto levels = display::newNode();
    m->levels = levels.get();
    addLevelNodes(m, *levels);
    drawPaths(*m);
    return levels;
}

// The current level's look, path and tap by the progress. True when the way to it is still to be shown
// dot by dot, once the map is on screen.
bool showCurrentLevel(const std::shared_ptr<Map>& m) {
    if (m->cleared == 0 && m->count > 0) {
        setActiveLook(*m, 1);
        return false;
    }
    if (m->cleared >= m->count) return false;
    const int current = m->cleared + 1;
    auto info = dataLevel::getLevelInfo(current);
    const bool unlocked = info && info->condition <= m->stars;
    if (dataUser::getIsFirstPass() && unlocked) return true;
    drawPath(*m, m->cleared, "load.png"); // over the grey one
    if (unlocked) setActiveLook(*m, current);
    addTap(m, *m->nodes[std::size_t(current - 1)], current);
    return false;
}

// The picture repeated upward. Tiles cover the whole height the background can scroll through, not only
// a quarter of the top.
engine::NodePtr buildBackground(Map& m) {
    auto background = display::newNode();
    m.background = background.get();
    auto tile = engine::Sprite::create(BACKGROUND);
    const float tileHeight = tile ? tile->getContentSize().height : 0;
    if (tileHeight <= 0) return background;
    const float reach = m.top / 4 + display::height - lowerBound(m.top, display::height, 1);
    const int tiles = std::max(1, int(std::ceil(reach / tileHeight)));
    for (int k = 1; k <= tiles; ++k) {
        auto t = engine::Sprite::create(BACKGROUND);
        t->setAnchorPoint({0, 0});
        t->setPosition(0, float(k - 1) * tileHeight);
        background->addChild(t);
    }
    return background;
}

// Back to the home screen, taking the tutorial's pointer with it.
void wireBackButton(const std::shared_ptr<Map>& m, engine::ui::Widget& back) {
    back.setPositionY(display::height - 215);
    std::weak_ptr<Map> weak = m;
    back.addClickEventListener([weak](engine::ui::Widget*) {
        auto map = weak.lock();
        if (map && map->guide)
            if (engine::Scene* s = runningScene()) s->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER);
        playTouch();
        MyApp::enterIndexLayer();
    });
}

// The fixed interface over the map: the star total and the back button, which it returns (none when the
// layout is missing).
engine::ui::Widget* addInterface(const std::shared_ptr<Map>& m, engine::Layer& layer) {
    auto ui = engine::ui::loadLayout(LAYOUT);
    if (!ui) {
        echoError(std::string("map layout ") + LAYOUT + " could not be loaded");
        return nullptr;
    }
    ui->setAnchorPoint({0, 0});
    ui->setPosition(0, 0);
    ui->setContentSize({display::width, display::height});
    layer.addChild(ui, 3, TAG_INTERFACE);
    // The star total sits beside the back button, under the top bar.
    if (auto* total = engine::ui::seekWidgetByPath(ui.get(), "Image_6"))
        total->setPositionY(display::height - 215);
    if (auto* stars = engine::ui::seekWidgetByPath(ui.get(), "Image_6/BitmapLabel_7"))
        if (auto* t = dynamic_cast<engine::ui::TextBMFont*>(stars)) t->setString(std::to_string(m->stars));
    engine::ui::Widget* back = engine::ui::seekWidgetByPath(ui.get(), "Button_1");
    if (back) wireBackButton(m, *back);
    return back;
}

// The current level shows at screen height 480 when it lies above it; unclamped, so a current level
// near the top may start below the drag's range.
void placeForCurrentLevel(Map& m) {
    const float anchor = m.cleared < m.count ? std::max(480.0f, levelPosition(m.cleared + 1).y) : 480.0f;
    placeLayers(m, -(anchor - 480), false);
}

// The way to the newly reachable level is drawn once the map is on screen, and only the first time it
// enters.
void startFirstPassOnEnter(const std::shared_ptr<Map>& m, engine::Layer& layer) {
    engine::Layer* raw = &layer;
    layer.onEnterHook = [m, raw, started = std::make_shared<bool>(false)] {
        if (*started) return;
        *started = true;
        startFirstPass(m, *raw);
    };
}

// The closures hold the map weakly; the layer's exit hook keeps it alive as long as the layer.
void keepMapWithLayer(const std::shared_ptr<Map>& m, engine::Layer& layer) {
    layer.onExitHook = [m] { m->dragging = false; };
}

} // namespace

engine::Vec2 levelPosition(int levelId) {
    if (levelId < 1) return POSITIONS.front(); // no level below the first; nothing before it to read
    if (levelId <= int(POSITIONS.size())) return POSITIONS[std::size_t(levelId - 1)];
    const engine::Vec2 base = levelPosition(levelId - CYCLE);
    const float shift = levelPosition(levelId - 1).y - levelPosition(levelId - 1 - CYCLE).y;
    return {base.x, base.y + shift};
}

MapProgress countProgress(const LevelList& levels) {
    MapProgress p;
    int index = 0;
    const int count = levels.count();
    for (const LevelProgress& e : levels) {
        ++index;
        if (e.star == 0)
            p.cleared = index - 1;
        else if (index == count)
            p.cleared = count;
    }
    for (int i = 1; i <= p.cleared; ++i)
        p.stars += levels.find(i)->star;
    return p;
}

float lowerBound(float top, float visibleHeight, int divisor) {
    const float e = (top - 0.6f * visibleHeight) / 4;
    // Few levels or a tall window would put the bound above the top of the range.
    return std::min(0.0f, visibleHeight - DESIGN_HEIGHT - float(divisor) * e);
}

std::vector<std::string> pictures() {
    std::vector<std::string> all{BACKGROUND};
    for (const auto& atlas : ATLASES)
        all.emplace_back(atlas.second);
    all.emplace_back(NUMBER_FONT_PICTURE);
    return all;
}

void loadAhead(engine::Node& owner) {
    engine::Node* self = &owner;
    owner.schedule(
        [self, next = std::size_t(0), settle = 2](float) mutable {
            // Nothing opens the map while the scene fades in, and the content's first two frames on screen
            // upload its own pictures and keep its scaled copies (a size drawn twice is kept).
            if (engine::Director::instance().isInTransition()) return;
            if (settle > 0) {
                --settle;
                return;
            }
            auto& cache = engine::TextureCache::instance();
            // A picture already in the cache (the menus' atlas the map shares) or not decoded ahead takes
            // no frame.
            while (next < AHEAD_STEPS && !cache.isPreloading(aheadPicture(next)))
                ++next;
            if (next >= AHEAD_STEPS) {
                self->unschedule(LOAD_AHEAD_KEY);
                return;
            }
            if (cache.isDecoding(aheadPicture(next))) return;
            loadAheadStep(next++);
        },
        0, LOAD_AHEAD_KEY);
}

engine::LayerPtr newMapLayer() {
    showAndroidAd();
    loadAtlases();
    auto layer = display::newLayer();
    layer->setName("MapLayer");
    auto m = readProgress(layer);
    // The level offered next is the one most often opened; a boss level's dialog would decode its boss.
    engine::TextureCache::instance().preload(LevelInfoUI::previewPictures(m->cleared + 1));
    auto levels = buildLevels(m);
    const bool firstPass = showCurrentLevel(m);
    auto decor = buildDecor(*m);
    auto background = buildBackground(*m);
    layer->addChild(background, 0, TAG_BACKGROUND);
    layer->addChild(decor, 1, TAG_DECOR);
    layer->addChild(levels, 2, TAG_LEVELS);
    engine::ui::Widget* back = addInterface(m, *layer);
    placeForCurrentLevel(*m);

    listenDrag(m, *layer);
    // The level info has no back of its own: the map's, beneath it, takes the key.
    BackKey::toHome(*layer);
    if (firstPass) startFirstPassOnEnter(m, *layer);
    keepMapWithLayer(m, *layer);
    showTutorial(*m, back);
    return layer;
}

} // namespace MapLayer
