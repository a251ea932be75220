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

// Resamples that turned picture smoothly into the outW × outH pixels of `out` at (left, top), which has
// the atlas's pixel layout.
void drawTurned(const engine::SpriteFrame& frame, const SDL_Surface* atlas, float sx, float sy, int degrees,
                SDL_Surface* out, int left, int top, int outW, int outH) {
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
        auto* row = static_cast<std::uint8_t*>(out->pixels) + std::ptrdiff_t(top + oy) * out->pitch +
                    std::ptrdiff_t(left) * 4;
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

// Pages of turned pictures, filled shelf by shelf; never dropped, as the looks are not. Each page is held
// twice with the same pixels, once for bullets at full opacity and once (made when first needed) for
// fading ones: SDL's software renderer plans a picture's copies again, and allocates, each time its
// opacity switches between whole and partial.
constexpr int PAGE_SIDE = 512; // a power of two, so that a picture's texture coordinates are exact
struct TurnedPage {
    Uint32 format = 0;
    engine::TexturePtr full, faded;
    int shelfX = 0, shelfY = 0, shelfH = 0;
};

std::vector<TurnedPage>& turnedPages() {
    static std::vector<TurnedPage> pages;
    return pages;
}

engine::TexturePtr newPageTexture(Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, PAGE_SIDE, PAGE_SIDE, 32, format);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    auto t = engine::Texture::createFromSurface(s, {}, false);
    if (t) t->setKeepPixels(true);
    return t;
}

// Room for a w × h picture in a page of that layout: a page index and the place, or false.
bool placeTurned(Uint32 format, int w, int h, int& page, int& x, int& y) {
    if (w > PAGE_SIDE || h > PAGE_SIDE) return false;
    auto& pages = turnedPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        TurnedPage& p = pages[i];
        if (p.format != format) continue;
        if (p.shelfX + w > PAGE_SIDE) { // the next shelf
            p.shelfY += p.shelfH;
            p.shelfX = p.shelfH = 0;
        }
        if (p.shelfY + h > PAGE_SIDE) continue;
        page = int(i);
        x = p.shelfX;
        y = p.shelfY;
        p.shelfX += w;
        p.shelfH = std::max(p.shelfH, h);
        return true;
    }
    TurnedPage fresh;
    fresh.format = format;
    fresh.full = newPageTexture(format);
    if (!fresh.full) return false;
    pages.push_back(std::move(fresh));
    return placeTurned(format, w, h, page, x, y);
}

// The page texture to draw a turned picture from at that opacity, or null.
const engine::Texture* pageFor(int index, bool faded) {
    TurnedPage& p = turnedPages()[std::size_t(index)];
    if (!faded) return p.full.get();
    if (!p.faded) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(p.full->surface(), p.format, 0);
        if (!copy) return nullptr;
        p.faded = engine::Texture::createFromSurface(copy, {}, false);
        if (!p.faded) return nullptr;
        p.faded->setKeepPixels(true);
    }
    return p.faded.get();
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
    const engine::SpriteFrame& frame = *look.frames[std::size_t(index)];
    SDL_Surface* atlas = frame.getTexture() ? frame.getTexture()->surface() : nullptr;
    int w = 0, h = 0;
    if (atlas && !frame.isRotated() && atlas->format->BytesPerPixel == 4)
        turnedSize(frame, sx, sy, degrees, w, h);
    int page = -1, x = 0, y = 0;
    if (w <= 0 || !placeTurned(atlas->format->format, w, h, page, x, y)) {
        picture.failed = true;
        return nullptr;
    }
    TurnedPage& p = turnedPages()[std::size_t(page)];
    for (const engine::TexturePtr& t : {p.full, p.faded}) {
        if (!t || !t->surface()) continue;
        drawTurned(frame, atlas, sx, sy, degrees, t->surface(), x, y, w, h);
        r.refreshUpload(*t, x, y, w, h);
    }
    picture = {page, x, y, w, h, false};
    return &picture;
}

} // namespace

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
            const BulletLook::Turned* picture = pixelPicture(r, *b.look, index, sx, sy, degrees);
            const engine::Texture* page = picture ? pageFor(picture->page, alpha != 255) : nullptr;
            if (page) {
                // Placed on whole pixels, a little inside them, so that the renderer copies it 1:1.
                const engine::Vec2 centre = r.designToPixel(m.apply(off));
                const float pw = float(picture->w), ph = float(picture->h);
                const float left = std::round(centre.x - pw / 2), top = std::round(centre.y - ph / 2);
                if (left + pw < pixelOrigin.x || left > pixelOrigin.x + screen.width * pixelScale ||
                    top + ph < pixelOrigin.y - screen.height * pixelScale || top > pixelOrigin.y)
                    continue; // off the screen
                const float x0 = left + 0.25f, x1 = left + pw + 0.5f, y0 = top + 0.25f, y1 = top + ph + 0.5f;
                const engine::Vec2 c[4] = {toDesign(x0, y1), toDesign(x1, y1), toDesign(x1, y0),
                                           toDesign(x0, y0)};
                r.drawTexturedQuad(*page, engine::Rect(float(picture->x), float(picture->y), pw, ph), false, c,
                                   tint, engine::BlendMode::Normal);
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
