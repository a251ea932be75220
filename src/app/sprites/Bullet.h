// Bullets: thousands live at once, so they are plain records in a flat pool owned by their layer, stepped
// by that layer's owner and drawn in one pass, with no node and no action each. A bullet copies what it
// needs of its weapon set when fired, so an owner that dies leaves nothing dangling.
#pragma once
#include "app/tables/datas/SkillInfo.h"
#include "app/tables/datas/WeaponEntry.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Types.h"
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct WeaponSet;

enum BulletState : int {
    B_STATE_ACTIVE = 1,    // flying; can hit
    B_STATE_INACTIVE = 2,  // finished; swept from the pool
    B_STATE_BURN = 3,      // playing its hit animation; harmless
    B_STATE_INVISIBLE = 4, // fading out; harmless
};

// The skill facts a bullet acts on (crit is rolled at creation, bounce on every hit).
struct BulletSkill {
    int id = 0; // 0: none
    double parameter1 = 0;
    double parameter2 = 0;
};

// What a bullet shows: the frames of its animation (one for a still image), resolved once per texture name
// and shared by every bullet of that texture for the rest of the run.
struct BulletLook {
    std::vector<engine::SpriteFramePtr> frames;
    int framesPerUnit = 1; // frames of time each picture shows
    engine::Size size;     // the untrimmed size of the first picture

    // Copies of the pictures scaled to the output's pixels and turned to a whole degree, each made when
    // first drawn by a software renderer, which then copies every bullet pixel for pixel: several times
    // faster than a scaled copy and many times faster than turned triangles. Each is cut to its visible
    // pixels (a turned picture's corners are empty, a spark fills a disc of its square) and packed into
    // pages shared by every look, so a new angle allocates nothing but, now and then, a page.
    struct Turned {
        int page = -1; // -1: not made yet
        // The visible part in its page (w 0: nothing visible), and where it lies in the whole turned
        // picture, which is centred on the bullet.
        std::int16_t x = 0, y = 0, w = 0, h = 0;
        std::int16_t left = 0, top = 0, wholeW = 0, wholeH = 0;
        bool failed = false; // cannot be made: drawn scaled instead
    };
    struct PixelScaled {
        float scaleX = 1, scaleY = 1;
        std::vector<Turned> pictures; // frame × 360 + degrees
    };
    mutable std::vector<PixelScaled> pixelScaled;
};

struct Bullet {
    // Public: a bullet is a plain record in its pool, and the battle's step and collision rules read and
    // write these fields directly for every live bullet every frame.
    int state = B_STATE_ACTIVE;
    double attack = 0;
    BulletSkill skill;
    int isSeek = 0;
    float nextAngle = 0;
    int disperseDelay = 0;
    float specialAngle = 0;
    int tag = -1; // the owner's tag (an enemy's spawn number); -1 for none

    engine::Vec2 position;
    float rotation = 0; // degrees clockwise, the sprite's turn

    // One frame of movement: the new position (also on the frame it leaves the screen, unmoved), or
    // nothing while still, fading, burning or finished; a fading bullet fades here, a burning one's hit
    // animation advances in stepLook.
    // `visible`: the visible screen size, for the removal at the edge.
    std::optional<engine::Vec2> run(engine::Size visible);
    void setAngle(float degrees);
    // Homing step; nothing (no target) leaves the course unchanged.
    void setTarget(std::optional<engine::Vec2> target);
    // Hit something: true when a bounce skill let it fly on untouched.
    bool byHit();
    void burn();
    void invisible();
    engine::Rect getBox() const;

    // --- private to the bullet code ---
    int hpRule = -1;
    float speed = 0, rate = 0, acc = 0;
    engine::Vec2 velocity;
    int delay = 0;
    int n = 0;
    int seekCalls = 0;
    float phase = 0;
    bool hasTrace = false;
    float traceX = 0, traceY = 0;
    bool angle2up = false;
    bool hasSpecialAngle = false;
    float scaleX = 1, scaleY = 1;
    std::uint8_t opacity = 255;
    // Look: shared with every bullet of that texture; null when its pictures are not loaded (it still
    // flies and hits, unseen). While burning it is the hit animation's.
    const BulletLook* look = nullptr;
    int animTick = 0; // frames since creation, for the 0.1 s animation
    int burnTick = 0; // frames into the hit animation

    // The picture shown now, or null; and its place in the look's frames (-1 for none).
    const engine::SpriteFrame* currentFrame() const;
    int currentFrameIndex() const;
    // One frame of the look: the animation, the hit animation.
    void stepLook();
};

// The pool of one kind of bullets (the player's or the enemies'), and the node that draws them.
class BulletLayer : public engine::Node {
  public:
    static std::shared_ptr<BulletLayer> create();

    // A new active bullet of `type`, fired from `set` (attack, crit, factor and angle2up are copied now);
    // not yet placed or aimed. The reference is valid until the next create or sweep.
    Bullet& createBullet(const BulletType& type, const WeaponSet& set);

    std::size_t size() const { return bullets_.size(); }
    Bullet& at(std::size_t i) { return bullets_[i]; }
    const Bullet& at(std::size_t i) const { return bullets_[i]; }
    std::span<Bullet> records() { return bullets_; }
    // Advances the look of every bullet (animation, hit animation) by one frame; call it once a
    // frame beside the movement (the battle calls `run` for movement itself, the menus call `runAll`).
    void stepLooks();
    // `run` for every bullet (menus: no hit tests).
    void runAll(engine::Size visible);
    // Drops finished bullets, keeping the order of the others.
    void sweep();
    void clear();
    // Looks up every cached look again (after the bullet atlases were replaced); live bullets show the new
    // pictures from their next frame.
    static void refreshLooks();
    // Lets the hit spark's frames (and so its atlas) go once no battle is left: the menus' bullets hit
    // nothing. The next hit looks them up again.
    static void forgetHitLook();
    // The pixels of the pages that hold the looks' turned pictures, in bytes (headless, their only copy).
    static std::size_t turnedPageBytes();

    void draw(engine::Renderer& r, const engine::VisitState& self) override;

  private:
    std::vector<Bullet> bullets_;
};

using BulletLayerPtr = std::shared_ptr<BulletLayer>;
