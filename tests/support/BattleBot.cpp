/*
 * Plays the game through synthetic touches, one decision for each call of play(). A call first
 * answers overlays, then waits out the entry fade, then puts the finger down on the plane, and
 * from then on moves it by the offset that chooseMove() scores best. down_ and finger_ carry the
 * touch from one call to the next, so whatever taps elsewhere has to lift the finger first. All
 * touches go through four small wrappers that log the event before sending it. The free functions
 * at the end boot the game and step it to a battle.
 */
#include "support/BattleBot.h"

#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/layers/MainLayerUI.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/sprites/EnemyLaser.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "display.h"
#include "engine/Services.h"
#include "engine/UserSettings.h"
#include "support/PowerLoadout.h"
#include "engine/ui/Lookup.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr float STEP = 16;          // px a frame the finger may move
constexpr int LOOKAHEAD = 14;       // frames a bullet's course is followed
constexpr float BULLET_RADIUS = 34; // how close a bullet may pass
constexpr float HOME_Y = 190;       // where the plane likes to fly

// Looks at direct children only and skips hidden ones, so an overlay that is still attached but
// invisible does not count. A null node gives null.
template <class T> T* firstOf(engine::Node* node) {
    if (!node) return nullptr;
    for (const engine::NodePtr& c : node->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isVisible()) return t;
    return nullptr;
}

} // namespace

// Nine significant digits are enough to read a float back exactly, so a replayed script touches
// the same points.
void BattleBot::note(const char* verb, engine::Vec2 p) {
    if (!record_) return;
    char line[96];
    // The event lands in the frame that the next step runs.
    std::snprintf(line, sizeof line, "%llu %s %.9g %.9g", static_cast<unsigned long long>(game_.frame() + 1),
                  verb, double(p.x), double(p.y));
    record_->push_back(line);
}
void BattleBot::down(engine::Vec2 p) {
    note("down", p);
    game_.touchDown(p.x, p.y);
}
void BattleBot::move(engine::Vec2 p) {
    note("move", p);
    game_.touchMove(p.x, p.y);
}
void BattleBot::up(engine::Vec2 p) {
    note("up", p);
    game_.touchUp(p.x, p.y);
}
void BattleBot::tap(engine::Vec2 p) {
    note("tap", p);
    game_.tap(p.x, p.y);
}

MainLayer* BattleBot::battle() const {
    auto* scene = game_.scene();
    if (!scene || game_.sceneName() != "MainScene") return nullptr;
    for (const engine::NodePtr& c : scene->getChildren())
        if (auto* m = dynamic_cast<MainLayer*>(c.get())) return m;
    return nullptr;
}

// Boxes and highlights of the tutorial, and the revive offer: answered as a player would, once the
// overlay has had a moment to appear.
bool BattleBot::handleOverlays() {
    auto* scene = game_.scene();
    // While this runs down the result is true, which keeps play() from steering. After a tap sets
    // it to 20, the next 20 calls do nothing and the 21st looks again.
    if (overlayWait_ > 0) {
        --overlayWait_;
        return true;
    }
    if (auto* box = firstOf<TextGuideLayer>(scene)) {
        (void)box;
        if (down_) up(finger_);
        down_ = false;
        tap({display::cx, 80});
        overlayWait_ = 20;
        return true;
    }
    // The cast of a null child is null, so a scene without the guide simply falls through.
    if (auto* guide = dynamic_cast<GuidLayer*>(scene->getChildByTag(MainLayerUI::TAG_GUIDE))) {
        const engine::Rect hole = guide->holeRect();
        if (down_) up(finger_);
        down_ = false;
        tap({hole.midX(), hole.midY()});
        overlayWait_ = 20;
        return true;
    }
    if (auto* hud = scene->getChildByTag(MainLayerUI::TAG)) {
        // A dialog over the HUD: the revive offer's confirm, else a notice's close.
        for (const char* button : {"Button_3", "Button_10"}) {
            for (const engine::NodePtr& c : hud->getChildren()) {
                // The HUD's own layout holds a Button_3 too: its pause button.
                if (c == hud->getChildren().front()) continue;
                // The button name is the outer loop, so a Button_3 in any dialog wins over a
                // Button_10 in an earlier one.
                auto* w = engine::ui::seekWidgetByName(c.get(), button);
                if (!w || !w->isVisible() || !w->getParent()) continue;
                const engine::Size s = w->getContentSize();
                const engine::Vec2 p = w->convertToWorldSpace({s.width / 2, s.height / 2});
                if (down_) up(finger_);
                down_ = false;
                tap(p);
                overlayWait_ = 30;
                return true;
            }
        }
    }
    return false;
}

// Returns an offset from the plane, not a position. It scores a 5 by 5 grid of spots around the
// plane as danger plus distance to the goal, and the lowest score wins.
engine::Vec2 BattleBot::chooseMove(const MainLayer& b) const {
    const Player& plane = *b.plane();
    const engine::Vec2 at = plane.getPosition();

    // Where to be: under the lowest able enemy, else under the centre; pickups that are close win.
    float goalX = display::cx;
    float lowest = std::numeric_limits<float>::max();
    for (const engine::NodePtr& n : b.enemyLayer()->getChildren()) {
        const auto& e = static_cast<const Enemy&>(*n);
        if (e.state != E_STATE_ACTIVE || e.unable) continue;
        const engine::Vec2 p = e.getPosition();
        // Divers and skimmers pass by; the ones that stay up there are worth standing under.
        const bool passing = std::abs(e.path().velocity.y) > 3 || std::abs(e.path().velocity.x) > 5;
        // Only enemies more than 250 px above the plane count: with the plane at y 190, one at 440
        // or lower is ignored as a goal.
        if (!passing && p.y > at.y + 250 && p.y < display::height && p.y < lowest && p.x > 0 &&
            p.x < display::width) {
            lowest = p.y;
            goalX = p.x;
        }
    }
    engine::Vec2 goal{goalX, HOME_Y};
    // Shrinks with each nearer pickup, so the closest one within 260 px becomes the goal.
    float bestPickup = 260;
    for (std::size_t i = 0; i < b.rewards().size(); ++i) {
        const Reward& r = b.rewards().at(i);
        if (r.state == R_STATE_INACTIVE) continue;
        const float d = (r.position - at).length();
        if (d < bestPickup && r.position.y > 60) {
            bestPickup = d;
            goal = r.position;
        }
    }

    engine::Vec2 best = at;
    float bestScore = std::numeric_limits<float>::max();
    for (int ix = -2; ix <= 2; ++ix) {
        for (int iy = -2; iy <= 2; ++iy) {
            // The offsets are -16, -8, 0, 8 and 16 on each axis, so a diagonal step can reach
            // about 22.6 px. The clamp below can lengthen it: a plane at y 100 is sent straight to
            // 150.
            engine::Vec2 p{at.x + ix * STEP / 2, at.y + iy * STEP / 2};
            p.x = std::clamp(p.x, 40.0f, display::width - 40);
            p.y = std::clamp(p.y, 150.0f, display::height * 0.6f);
            float danger = 0;
            const BulletLayer& pool = b.enemyBullets();
            for (std::size_t i = 0; i < pool.size(); ++i) {
                const Bullet& bullet = pool.at(i);
                if (bullet.state != B_STATE_ACTIVE) continue;
                // Saves work on far bullets. Covering the 226 px from 260 to the 34 px radius in
                // 14 frames takes over 16 px a frame, so a longer LOOKAHEAD needs a wider window.
                if (std::abs(bullet.position.x - p.x) > 260 || std::abs(bullet.position.y - p.y) > 320)
                    continue;
                // Near and early passes weigh most: 14 px away costs 400 * 16 = 6400 now but 400 *
                // 2 = 800 at frame 14. The extra 2 keeps the last sample from counting as zero.
                for (int t = 0; t <= LOOKAHEAD; t += 2) {
                    const engine::Vec2 q = bullet.position + bullet.velocity * float(t);
                    const float d = (q - p).length();
                    if (d < BULLET_RADIUS)
                        danger += (BULLET_RADIUS - d) * (BULLET_RADIUS - d) * (LOOKAHEAD + 2 - t);
                }
            }
            for (const engine::NodePtr& n : b.enemyLayer()->getChildren()) {
                const auto& e = static_cast<const Enemy&>(*n);
                // Unable enemies are still avoided here, though they are skipped as goals.
                if (e.state != E_STATE_ACTIVE) continue;
                // Bodies ram: where the enemy is and where it will be over the next frames.
                const engine::Rect box = e.getBox();
                const float pad = 46;
                const engine::Vec2 v = e.path().velocity;
                for (int t = 0; t <= LOOKAHEAD; t += 2) {
                    const engine::Rect grown{box.minX() + v.x * float(t) - pad,
                                             box.minY() + v.y * float(t) - pad, box.size.width + 2 * pad,
                                             box.size.height + 2 * pad};
                    // Falls from 400000 now to about 26667 at frame 14, still above the 18496 that
                    // one bullet sample can add at most.
                    if (grown.containsPoint(p)) danger += 4e5f / float(1 + t);
                }
                for (const auto& beam : e.laser) {
                    const engine::Rect bb = beam->getBox();
                    // There is no lower bound: everywhere below the beam's top counts as hit, with
                    // 30 px to spare on each side.
                    if (p.x > bb.minX() - 30 && p.x < bb.maxX() + 30 && p.y < bb.maxY()) danger += 2e5f;
                }
            }
            // Distance is cheap beside danger: 100 px from the goal costs 60, so the goal mainly
            // decides between spots that are free of threats.
            const float score = danger + 0.6f * (p - goal).length();
            if (score < bestScore) {
                bestScore = score;
                best = p;
            }
        }
    }
    return best - at;
}

void BattleBot::play() {
    MainLayer* b = battle();
    if (!b || !b->plane()) return;
    // Comes before the paused check below, so that an overlay which pauses the battle can still be
    // answered.
    if (handleOverlays()) return;
    // The fade into the battle takes no touches.
    if (settle_ < 40) {
        ++settle_;
        return;
    }
    const Player& plane = *b->plane();
    if (plane.state == P_STATE_INACTIVE || plane.state == P_STATE_BURN || b->paused()) return;
    if (!down_) {
        finger_ = plane.getPosition();
        down(finger_);
        down_ = true;
        return;
    }
    const engine::Vec2 step = chooseMove(*b);
    // The step is added to the finger's last point, not to the plane's position, so the finger's
    // path stays continuous.
    finger_ = finger_ + step;
    move(finger_);
}

void startWithTipsSeen(GameHarness& game) {
    // The tips are written before the load and the start, so they are in place when the game
    // boots.
    auto& settings = *engine::services().settings;
    for (const char* tip : {"FightingGuide", "ProtectTip", "BombTip", "BaoZouTip"})
        settings.setInt(tip, 0);
    dataUser::load();
    game.start();
    game.step(5);
}

void startLevelWithPlaneOfItsPower(GameHarness& game, int level) {
    startWithTipsSeen(game);
    // The level has to exist in the table, as the result is used without a null check. The same
    // power picks the plane and is passed to the loading scene.
    const double power = dataLevel::getLevelInfo(level)->enemyPower;
    equipPlaneOfPower(power);
    MyApp::enterLoadingScene(level, power);
}

MainLayer* enterLevel(GameHarness& game, BattleBot& bot, int level) {
    startLevelWithPlaneOfItsPower(game, level);
    // The bot only looks for the battle here and makes no touches; stepping ends as soon as it is
    // found.
    for (int i = 0; i < 600 && !bot.battle(); ++i)
        game.step(1);
    return bot.battle();
}
