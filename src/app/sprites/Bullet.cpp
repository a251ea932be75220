#include "Bullet.h"

#include "app/tables/datas/WeaponSet.h"
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;
constexpr float ANIMATION_SECONDS = 0.1f; // per picture of a bullet's own animation
constexpr float HIT_SECONDS = 0.025f;     // per picture of the hit spark
constexpr int HIT_PICTURES = 5;           // "hit1.png".."hit5.png"
constexpr int FADE_STEP = 20;             // opacity lost per frame while fading out
constexpr int HOMING_EVERY = 20;          // calls skipped between two turns toward the target
constexpr int HOMING_GRACE = 8;           // frames after the dispersal moment before homing starts
constexpr int TURN_UP_AFTER = 10;         // frames after the dispersal moment an angle2up bullet turns up

bool isCritSkill(int id) {
    return (id >= 4 && id <= 6) || (id >= 10 && id <= 12) || (id >= 16 && id <= 18);
}
bool isBounceSkill(int id) {
    return id >= 7 && id <= 9;
}

// Looks by texture name. Entries are never dropped, so the bullets' pointers into them stay valid; a
// name whose pictures are not loaded yet is tried again at its next bullet.
struct CachedLook {
    std::optional<int> quantity; // as the bullet type gave it, to look the pictures up again
    std::unique_ptr<BulletLook> look;
};

std::unordered_map<std::string, CachedLook>& looks() {
    static std::unordered_map<std::string, CachedLook> cache;
    return cache;
}

std::unique_ptr<BulletLook> makeLook(std::vector<engine::SpriteFramePtr> frames, float seconds) {
    if (frames.empty()) return nullptr;
    auto look = std::make_unique<BulletLook>();
    look->framesPerUnit = std::max(1, engine::secondsToFrames(seconds));
    look->size = frames.front()->getOriginalSize();
    look->frames = std::move(frames);
    return look;
}

std::unique_ptr<BulletLook> resolveLook(const BulletType& type) {
    auto& frames = engine::SpriteFrameCache::instance();
    std::vector<engine::SpriteFramePtr> found;
    if (type.quantity) {
        for (int i = 1; i <= *type.quantity; ++i)
            if (auto f = frames.getSpriteFrameByName(type.texture + "_" + std::to_string(i) + ".png"))
                found.push_back(std::move(f));
    } else if (type.texture.find("yy_") != std::string::npos) {
        if (auto t = engine::TextureCache::instance().addImage("res/player/bullets/" + type.texture + ".png"))
            found.push_back(engine::SpriteFrame::createWithTexture(std::move(t)));
    } else if (auto f = frames.getSpriteFrameByName(type.texture + ".png")) {
        found.push_back(std::move(f));
    }
    return makeLook(std::move(found), ANIMATION_SECONDS);
}

const BulletLook* lookOf(const BulletType& type) {
    auto& cache = looks();
    if (auto it = cache.find(type.texture); it != cache.end()) return it->second.look.get();
    auto look = resolveLook(type);
    if (!look) {
        static std::unordered_set<std::string> reported;
        if (reported.insert(type.texture).second)
            engine::logWarning("Bullet: no pictures for texture \"%s\"", type.texture.c_str());
        return nullptr;
    }
    return cache.emplace(type.texture, CachedLook{type.quantity, std::move(look)}).first->second.look.get();
}

std::unique_ptr<BulletLook> resolveHitLook() {
    std::vector<engine::SpriteFramePtr> found;
    for (int i = 1; i <= HIT_PICTURES; ++i)
        if (auto f =
                engine::SpriteFrameCache::instance().getSpriteFrameByName("hit" + std::to_string(i) + ".png"))
            found.push_back(std::move(f));
    return makeLook(std::move(found), HIT_SECONDS);
}

std::unique_ptr<BulletLook>& hitLookSlot() {
    static std::unique_ptr<BulletLook> look;
    return look;
}

const BulletLook* hitLook() {
    auto& look = hitLookSlot();
    if (!look) look = resolveHitLook();
    return look.get();
}

// Replaces a look's pictures in place, so the bullets pointing at it stay valid; keeps the old ones when
// the new cannot be found.
void refresh(BulletLook& look, std::unique_ptr<BulletLook> fresh) {
    if (fresh) look = std::move(*fresh);
}

// The whole spark, timed as its pictures' seconds add up, not rounded up picture by picture.
int hitFrames() {
    return std::max(1, engine::secondsToFrames(HIT_PICTURES * HIT_SECONDS));
}

engine::Vec2 along(double degrees, double length) {
    return {static_cast<float>(length * std::sin(degrees * DEG)),
            static_cast<float>(length * std::cos(degrees * DEG))};
}

} // namespace

// --- one bullet --------------------------------------------------------------------------------

void Bullet::setAngle(float degrees) {
    velocity = along(degrees, speed);
    if (!angle2up) {
        rotation = degrees;
    } else if (degrees != 0) {
        specialAngle = degrees;
        hasSpecialAngle = true;
    }
}

std::optional<engine::Vec2> Bullet::run(engine::Size visible) {
    // The fade is part of the bullet's movement, so it stops with the battle's step while paused.
    if (state == B_STATE_INVISIBLE) {
        if (opacity < FADE_STEP) {
            state = B_STATE_INACTIVE;
        } else {
            opacity = static_cast<std::uint8_t>(opacity - FADE_STEP);
        }
        return std::nullopt;
    }
    // A burning bullet only changes its look (stepLook).
    if (state != B_STATE_ACTIVE) return std::nullopt;
    if (n < delay) {
        ++n;
        return std::nullopt;
    }
    const int dispersal = delay + disperseDelay;
    if (n == dispersal) setAngle(nextAngle);
    if (angle2up && n == dispersal + TURN_UP_AFTER) specialAngle = 0;
    ++n;
    if ((acc > 0 && speed < rate) || (acc < 0 && speed > rate)) {
        speed += acc; // not clamped: the step that crosses `rate` stands
        velocity = along(angle2up ? specialAngle : rotation, speed);
    }
    if (position.x < 0 || position.x > visible.width || position.y < 0 || position.y > visible.height) {
        state = B_STATE_INACTIVE;
        return position;
    }
    engine::Vec2 step = velocity;
    if (hasTrace) {
        step.x += static_cast<float>(traceX * std::sin(phase * DEG));
        step.y += static_cast<float>(traceY * std::cos(phase * DEG));
        phase += 5;
        if (phase >= 360) phase -= 360;
    }
    position += step;
    return position;
}

void Bullet::setTarget(std::optional<engine::Vec2> target) {
    if (state != B_STATE_ACTIVE || n < delay + disperseDelay + HOMING_GRACE) return;
    if (seekCalls < HOMING_EVERY) {
        ++seekCalls;
        return;
    }
    seekCalls = 0;
    if (!target) return;
    const double dx = target->x - position.x, dy = target->y - position.y;
    setAngle(static_cast<float>(std::atan2(dx, dy) / DEG));
}

bool Bullet::byHit() {
    if (state != B_STATE_ACTIVE) return false;
    if (isBounceSkill(skill.id) && engine::services().random.real() < skill.parameter1) return true;
    if (hpRule == -1) burn();
    return false;
}

void Bullet::burn() {
    if (state != B_STATE_ACTIVE) return;
    state = B_STATE_BURN;
    scaleX = scaleY = 1;
    look = hitLook();
    burnTick = 0;
}

void Bullet::invisible() {
    if (state == B_STATE_ACTIVE) state = B_STATE_INVISIBLE;
}

engine::Rect Bullet::getBox() const {
    const engine::Size s = look ? look->size : engine::Size{};
    const float w = s.width * std::fabs(scaleX) / 2, h = s.height * std::fabs(scaleY) / 2;
    return {position.x - w / 2, position.y - h / 2, w, h};
}

int Bullet::currentFrameIndex() const {
    if (!look || state == B_STATE_INACTIVE) return -1;
    const int count = static_cast<int>(look->frames.size());
    const int i = state == B_STATE_BURN ? burnTick * count / hitFrames() : animTick / look->framesPerUnit;
    // The hit spark plays once and holds its last picture; a bullet's own animation repeats.
    return state == B_STATE_BURN ? std::min(i, count - 1) : i % count;
}

const engine::SpriteFrame* Bullet::currentFrame() const {
    const int i = currentFrameIndex();
    return i < 0 ? nullptr : look->frames[std::size_t(i)].get();
}

void Bullet::stepLook() {
    switch (state) {
    case B_STATE_ACTIVE:
        if (look && look->frames.size() > 1)
            animTick = (animTick + 1) % (look->framesPerUnit * int(look->frames.size()));
        break;
    case B_STATE_BURN:
        if (++burnTick >= hitFrames()) state = B_STATE_INACTIVE;
        break;
    default:
        break;
    }
}

// --- the pool ----------------------------------------------------------------------------------

std::shared_ptr<BulletLayer> BulletLayer::create() {
    auto layer = std::make_shared<BulletLayer>();
    layer->bullets_.reserve(256);
    return layer;
}

Bullet& BulletLayer::createBullet(const BulletType& type, const WeaponSet& set) {
    Bullet& b = bullets_.emplace_back();
    b.look = lookOf(type);
    b.scaleX = static_cast<float>(type.scaleX);
    b.scaleY = static_cast<float>(type.scaleY);
    b.hpRule = type.hp;
    b.isSeek = type.isSeek;
    b.speed = static_cast<float>(type.initRate);
    b.rate = static_cast<float>(type.rate);
    b.acc = static_cast<float>(type.acc);
    b.delay = type.delay;
    if (type.bulletTrace) {
        b.hasTrace = true;
        b.traceX = static_cast<float>(type.bulletTrace->rateX);
        b.traceY = static_cast<float>(type.bulletTrace->rateY);
    }
    b.angle2up = set.angle2up;

    b.attack = set.attack.value_or(type.attack);
    if (set.skill) {
        const SkillInfo& s = *set.skill;
        b.skill = {s.id, s.parameter1, s.parameter2.value_or(0)};
        // Rolled once: every hit of this bullet deals the same damage.
        if (isCritSkill(s.id) && engine::services().random.real() < s.parameter1)
            b.attack *= s.parameter2.value_or(1);
    }
    if (set.bulletAttackFactor) b.attack *= *set.bulletAttackFactor;
    return b;
}

void BulletLayer::forgetHitLook() {
    hitLookSlot().reset();
}

void BulletLayer::refreshLooks() {
    for (auto& [texture, cached] : looks()) {
        BulletType type;
        type.texture = texture;
        type.quantity = cached.quantity;
        refresh(*cached.look, resolveLook(type));
    }
    if (auto& hit = hitLookSlot()) refresh(*hit, resolveHitLook());
}

void BulletLayer::stepLooks() {
    for (Bullet& b : bullets_)
        b.stepLook();
}

void BulletLayer::runAll(engine::Size visible) {
    for (Bullet& b : bullets_)
        b.run(visible);
}

void BulletLayer::sweep() {
    // Stable: hit order follows creation order.
    bullets_.erase(std::remove_if(bullets_.begin(), bullets_.end(),
                                  [](const Bullet& b) { return b.state == B_STATE_INACTIVE; }),
                   bullets_.end());
}

void BulletLayer::clear() {
    bullets_.clear();
}

namespace {

constexpr int TURNS = 360;                  // pictures are made for whole degrees
constexpr std::size_t MAX_PIXEL_SCALES = 4; // scales a look keeps pictures for; others are drawn scaled

// The size of the picture of `frame` scaled by (sx, sy) and turned `degrees` clockwise, with a transparent
// margin for the smoothed edges of a picture turned off the axes.
void turnedSize(const engine::SpriteFrame& frame, float sx, float sy, int degrees, int& outW, int& outH) {
    const engine::Rect r = frame.getRect();
    const double w = r.size.width * sx, h = r.size.height * sy;
    const double a = degrees * DEG, ca = std::cos(a), sa = std::sin(a);
    const int margin = degrees % 90 == 0 ? 0 : 2;
    outW = std::max(1, int(std::ceil(std::fabs(w * ca) + std::fabs(h * sa) - 1e-6)) + margin);
    outH = std::max(1, int(std::ceil(std::fabs(w * sa) + std::fabs(h * ca) - 1e-6)) + margin);
}

// Resamples that turned picture smoothly into the outW × outH pixels of `out` (rows `pitch` bytes apart),
// which has the atlas's pixel layout.
void drawTurned(const engine::SpriteFrame& frame, const SDL_Surface* atlas, float sx, float sy, int degrees,
                std::uint8_t* out, int pitch, int outW, int outH) {
    const engine::Rect r = frame.getRect();
    const double a = degrees * DEG, ca = std::cos(a), sa = std::sin(a);
    const int x0 = int(r.origin.x), y0 = int(r.origin.y), srcW = int(r.size.width), srcH = int(r.size.height);
    auto texel = [&](int x, int y, int channel) -> double {
        if (x < 0 || y < 0 || x >= srcW || y >= srcH) return 0;
        const auto* row =
            static_cast<const std::uint8_t*>(atlas->pixels) + std::ptrdiff_t(y0 + y) * atlas->pitch;
        return row[std::ptrdiff_t(x0 + x) * 4 + channel];
    };
    // The alpha channel's byte in a pixel, whatever the 32-bit layout.
    const int alphaByte = atlas->format->Ashift / 8;
    for (int oy = 0; oy < outH; ++oy) {
        std::uint8_t* row = out + std::ptrdiff_t(oy) * pitch;
        for (int ox = 0; ox < outW; ++ox) {
            // Output pixel centre, about the picture's centre, y down; turned back, then unscaled.
            const double px = ox + 0.5 - outW / 2.0, py = oy + 0.5 - outH / 2.0;
            const double ux = (px * ca + py * sa) / sx + srcW / 2.0 - 0.5;
            const double uy = (-px * sa + py * ca) / sy + srcH / 2.0 - 0.5;
            const int ix = int(std::floor(ux)), iy = int(std::floor(uy));
            const double fx = ux - ix, fy = uy - iy;
            const double weight[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            const int cx[4] = {ix, ix + 1, ix, ix + 1}, cy[4] = {iy, iy, iy + 1, iy + 1};
            double alpha = 0, sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const double al = texel(cx[k], cy[k], alphaByte) * weight[k];
                alpha += al;
                for (int ch = 0; ch < 4; ++ch)
                    if (ch != alphaByte) sum[ch] += texel(cx[k], cy[k], ch) * al; // weighted by alpha
            }
            std::uint8_t* p = row + std::ptrdiff_t(ox) * 4;
            for (int ch = 0; ch < 4; ++ch)
                p[ch] = ch == alphaByte
                            ? std::uint8_t(std::lround(alpha))
                            : std::uint8_t(alpha > 0 ? std::lround(std::min(255.0, sum[ch] / alpha)) : 0);
        }
    }
}

// Pages of turned pictures, never dropped, as the looks are not. Headless their pixels live only in the
// renderer's copy (Renderer::writePixels), one page a mebibyte. A picture goes on the lowest shelf that
// has room and is at most an eighth taller than it, else on a new shelf of its own height.
constexpr int PAGE_SIDE = 512; // a power of two, so that a picture's texture coordinates are exact
// Pages made together, uploaded, with the first: what a crowded late battle fills, so that its frames
// never stop to make one (level 47 drawn every frame fills four in its first 1,500 frames).
constexpr std::size_t PAGES_AHEAD = 5;
constexpr std::size_t SHELVES_A_PAGE = 128;
struct TurnedPage {
    struct Shelf {
        int y = 0, h = 0, used = 0;
    };
    engine::TexturePtr texture;
    std::vector<Shelf> shelves;
    int height = 0; // taken by its shelves
};

std::vector<TurnedPage>& turnedPages() {
    static std::vector<TurnedPage> pages;
    return pages;
}

bool addPage(engine::Renderer& r) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, PAGE_SIDE, PAGE_SIDE, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, 0);
    TurnedPage fresh;
    fresh.texture = engine::Texture::createFromSurface(s, {}, false);
    if (!fresh.texture) return false;
    fresh.shelves.reserve(SHELVES_A_PAGE);
    r.prepare(*fresh.texture);
    auto& pages = turnedPages();
    if (pages.empty()) pages.reserve(4 * PAGES_AHEAD);
    pages.push_back(std::move(fresh));
    return true;
}

// Room for a w × h picture: a page index and the place, or false.
bool placeTurned(engine::Renderer& r, int w, int h, int& page, int& x, int& y) {
    if (w > PAGE_SIDE || h > PAGE_SIDE) return false;
    auto& pages = turnedPages();
    if (pages.empty())
        for (std::size_t i = 0; i < PAGES_AHEAD; ++i)
            if (!addPage(r)) return false;
    TurnedPage::Shelf* best = nullptr;
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (TurnedPage::Shelf& s : pages[i].shelves)
            if (s.h >= h && s.h - h <= h / 8 && s.used + w <= PAGE_SIDE && (!best || s.h < best->h)) {
                best = &s;
                page = int(i);
            }
    if (!best) {
        auto open = std::find_if(pages.begin(), pages.end(),
                                 [&](const TurnedPage& p) { return p.height + h <= PAGE_SIDE; });
        if (open == pages.end()) {
            if (!addPage(r)) return false;
            open = pages.end() - 1;
        }
        open->shelves.push_back({open->height, h, 0});
        open->height += h;
        best = &open->shelves.back();
        page = int(open - pages.begin());
    }
    x = best->used;
    y = best->y;
    best->used += w;
    return true;
}

const BulletLook::Turned* pixelPicture(engine::Renderer& r, const BulletLook& look, int index, float sx, float sy,
                                       int degrees) {
    BulletLook::PixelScaled* set = nullptr;
    for (auto& s : look.pixelScaled)
        if (std::fabs(s.scaleX - sx) < 1e-4f && std::fabs(s.scaleY - sy) < 1e-4f) set = &s;
    if (!set) {
        // A layer whose scale keeps changing (an animated menu) would make pictures without end.
        if (look.pixelScaled.size() >= MAX_PIXEL_SCALES) return nullptr;
        set = &look.pixelScaled.emplace_back();
        set->scaleX = sx;
        set->scaleY = sy;
        set->pictures.resize(look.frames.size() * TURNS);
    }
    BulletLook::Turned& picture = set->pictures[std::size_t(index * TURNS + degrees)];
    if (picture.failed) return nullptr;
    if (picture.page >= 0) return &picture;
    picture.failed = true; // until made
    const engine::SpriteFrame& frame = *look.frames[std::size_t(index)];
    SDL_Surface* atlas = frame.getTexture() ? frame.getTexture()->surface() : nullptr;
    if (!atlas || frame.isRotated() || atlas->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    int w = 0, h = 0;
    turnedSize(frame, sx, sy, degrees, w, h);
    if (w > PAGE_SIDE || h > PAGE_SIDE) return nullptr;
    // Drawn whole into a reused buffer, then only the box of its visible pixels goes into a page: pixels
    // of alpha 0 leave what is under them as they are.
    static std::vector<std::uint32_t> whole;
    whole.resize(std::size_t(w) * std::size_t(h));
    drawTurned(frame, atlas, sx, sy, degrees, reinterpret_cast<std::uint8_t*>(whole.data()), w * 4, w, h);
    const int alphaByte = atlas->format->Ashift / 8;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(whole.data());
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (bytes[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(alphaByte)]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            }
    BulletLook::Turned made;
    made.wholeW = std::int16_t(w), made.wholeH = std::int16_t(h);
    made.page = 0;
    if (x1 > x0) {
        int page = -1, x = 0, y = 0;
        if (!placeTurned(r, x1 - x0, y1 - y0, page, x, y)) return nullptr;
        const engine::Texture& texture = *turnedPages()[std::size_t(page)].texture;
        r.writePixels(texture, {x, y, x1 - x0, y1 - y0},
                      &whole[std::size_t(y0) * std::size_t(w) + std::size_t(x0)], w * 4);
        made.page = page;
        made.x = std::int16_t(x), made.y = std::int16_t(y);
        made.w = std::int16_t(x1 - x0), made.h = std::int16_t(y1 - y0);
        made.left = std::int16_t(x0), made.top = std::int16_t(y0);
    }
    picture = made;
    return &picture;
}

} // namespace

std::size_t BulletLayer::turnedPageBytes() {
    return turnedPages().size() * std::size_t(PAGE_SIDE) * PAGE_SIDE * 4;
}

void BulletLayer::draw(engine::Renderer& r, const engine::VisitState& self) {
    const engine::Size screen = r.designSize();
    const float layerAlpha = std::clamp(self.opacity, 0.f, 1.f);
    // Output pixels of one design unit, and where the design origin lands (y down in pixels).
    const engine::Vec2 pixelOrigin = r.designToPixel({0, 0});
    const float pixelScale = r.designToPixel({1, 0}).x - pixelOrigin.x;
    const engine::Affine& w = self.world;
    // Pictures made per scale and turn pay off where pixels are copied by the processor; a graphics card
    // scales and turns for nothing and draws one texture's quads in one batch.
    SDL_RendererInfo info{};
    const bool software = r.sdlRenderer() && SDL_GetRendererInfo(r.sdlRenderer(), &info) == 0 &&
                          (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const bool layerUpright = software && w.b == 0 && w.c == 0 && w.a > 0 && w.d > 0 && pixelScale > 0;
    auto toDesign = [&](float px, float py) {
        return engine::Vec2{(px - pixelOrigin.x) / pixelScale, (pixelOrigin.y - py) / pixelScale};
    };
    for (const Bullet& b : bullets_) {
        const int index = b.currentFrameIndex();
        if (index < 0) continue;
        const engine::SpriteFrame* f = b.look->frames[std::size_t(index)].get();
        const engine::Rect rect = f->getRect();
        if (rect.size.width <= 0 || rect.size.height <= 0) continue;
        const auto alpha = static_cast<std::uint8_t>(std::lround(layerAlpha * b.opacity));
        const engine::Color4B tint{self.color.r, self.color.g, self.color.b, alpha};
        const engine::Vec2 off = f->getOffset();

        const float rad = static_cast<float>(b.rotation * DEG);
        const float cr = std::cos(rad), sr = std::sin(rad);
        // Clockwise turn in a y-up space after the scale, then the bullet's place and the layer's transform.
        const engine::Affine local{cr * b.scaleX, -sr * b.scaleX, sr * b.scaleY,
                                   cr * b.scaleY, b.position.x,   b.position.y};
        const engine::Affine m = w * local;

        const float sx = b.scaleX * w.a * pixelScale, sy = b.scaleY * w.d * pixelScale;
        if (layerUpright && sx > 0 && sy > 0) {
            int degrees = int(std::lround(b.rotation)) % TURNS;
            if (degrees < 0) degrees += TURNS;
            if (const BulletLook::Turned* picture = pixelPicture(r, *b.look, index, sx, sy, degrees)) {
                // Placed on whole pixels, a little inside them, so that the renderer copies it 1:1.
                const engine::Vec2 centre = r.designToPixel(m.apply(off));
                const float pw = float(picture->wholeW), ph = float(picture->wholeH);
                const float left = std::round(centre.x - pw / 2), top = std::round(centre.y - ph / 2);
                if (picture->w == 0 || left + pw < pixelOrigin.x ||
                    left > pixelOrigin.x + screen.width * pixelScale ||
                    top + ph < pixelOrigin.y - screen.height * pixelScale || top > pixelOrigin.y)
                    continue; // nothing to see, or off the screen
                // The renderer puts a quad's corner on the pixel its coordinates truncate to: the whole
                // picture's, a quarter pixel in, went one pixel nearer zero when negative. The visible part
                // keeps its place from there.
                const int atX = int(left + 0.25f) + picture->left, atY = int(top + 0.25f) + picture->top;
                auto inside = [](int p) { return float(p) + (p < 0 ? -0.25f : 0.25f); }; // truncates to p
                const float x0 = inside(atX), x1 = x0 + float(picture->w) + 0.25f;
                const float y0 = inside(atY), y1 = y0 + float(picture->h) + 0.25f;
                const engine::Vec2 c[4] = {toDesign(x0, y1), toDesign(x1, y1), toDesign(x1, y0),
                                           toDesign(x0, y0)};
                r.drawTexturedQuad(
                    *turnedPages()[std::size_t(picture->page)].texture,
                    engine::Rect(float(picture->x), float(picture->y), float(picture->w), float(picture->h)),
                    false, c, tint, engine::BlendMode::Normal);
                continue;
            }
        }

        // The trimmed picture inside its untrimmed box, centred on the bullet.
        const float x0 = off.x - rect.size.width / 2, y0 = off.y - rect.size.height / 2;
        const float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
        engine::Vec2 c[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (const auto& p : c) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (maxX < 0 || minX > screen.width || maxY < 0 || minY > screen.height) continue;
        r.drawTexturedQuad(*f->getTexture(), rect, f->isRotated(), c, tint, engine::BlendMode::Normal);
    }
}
