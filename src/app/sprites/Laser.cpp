#include "app/sprites/Laser.h"

#include "engine/TextureCache.h"
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

// The pictures of one beam texture, loaded once and shared by every beam that shows it. Nothing keeps
// it once no beam does, so a plane holds only the beam levels it shows.
struct BeamArt {
    std::vector<std::string> paths;
    std::vector<engine::TexturePtr> frames; // "_1.jpg" .. "_quantity.jpg"
    engine::TexturePtr spark[2];            // the tip spark's two pictures, or none
};

namespace {

constexpr int CADENCE = 5;       // the image changes on every fifth frame: 12 a second
constexpr int SPARK_FRAMES = 12; // 0.2 s per spark picture
constexpr int RAMP_FRAMES = 60;
constexpr float SPARK_STRETCH = 2.2f;

std::shared_ptr<const BeamArt> artOf(const LaserEntry& entry) {
    static std::unordered_map<std::string, std::weak_ptr<const BeamArt>> cache;
    std::weak_ptr<const BeamArt>& slot = cache[entry.texture];
    if (auto found = slot.lock(); found && found->frames.size() >= std::size_t(std::max(1, entry.quantity)))
        return found;
    auto art = std::make_shared<BeamArt>();
    for (int k = 1; k <= std::max(1, entry.quantity); ++k)
        art->paths.push_back("res/player/laser/" + entry.texture + "_" + std::to_string(k) + ".jpg");
    // Only the body beams "l1".."l3" carry a spark at their tip.
    if (entry.texture == "l1" || entry.texture == "l2" || entry.texture == "l3") {
        const std::string k = entry.texture.substr(1);
        art->paths.push_back("res/player/laser/hit" + k + "_1.png");
        art->paths.push_back("res/player/laser/hit" + k + "_2.png");
    }
    auto& textures = engine::TextureCache::instance();
    for (std::size_t k = 0; k < std::size_t(std::max(1, entry.quantity)); ++k)
        art->frames.push_back(textures.addImage(art->paths[k]));
    if (art->paths.size() > art->frames.size()) {
        art->spark[0] = textures.addImage(art->paths[art->frames.size()]);
        art->spark[1] = textures.addImage(art->paths[art->frames.size() + 1]);
    }
    slot = art;
    return art;
}

float heightOf(const engine::TexturePtr& t) {
    return t ? float(t->height()) : 0;
}

} // namespace

std::shared_ptr<Laser> Laser::newLaser(const LaserEntry& entry) {
    auto beam = std::make_shared<Laser>();
    beam->image_ = engine::Sprite::create();
    beam->image_->setAnchorPoint({0.5f, 0}); // rises from its origin
    beam->image_->setBlendMode(engine::BlendMode::Additive);
    beam->addChild(beam->image_);
    beam->spark_ = engine::Sprite::create();
    beam->spark_->setScaleX(SPARK_STRETCH);
    beam->spark_->setBlendMode(engine::BlendMode::Additive);
    beam->addChild(beam->spark_);
    beam->reset(entry);
    return beam;
}

void Laser::reset(const LaserEntry& entry) {
    std::shared_ptr<const BeamArt> left = std::move(art_);
    art_ = artOf(entry);
    skill.reset();
    base_ = attack = entry.attack;
    targetTag1 = targetTag2 = -1;
    quantity_ = int(art_->frames.size());
    frame_ = 1;
    cadence_ = ramp_ = sparkTick_ = 0;
    locked_ = false;
    origin_ = {float(entry.x), float(entry.y)};
    setScaleX(float(entry.scaleX));
    length_ = drawn_ = heightOf(art_->frames.front());
    image_->setPosition(origin_);
    if (art_->frames.front()) image_->setTexture(art_->frames.front());
    hasSpark_ = art_->spark[0] != nullptr;
    spark_->setVisible(hasSpark_);
    spark_->setTexture(art_->spark[0]);
    spark_->setPosition(origin_.x, origin_.y + drawn_);
    release(std::move(left));
}

void Laser::release(std::shared_ptr<const BeamArt> left) {
    if (!left || left == art_ || left.use_count() > 1) return; // still shown by this or another beam
    const std::vector<std::string> paths = left->paths;
    left.reset();
    auto& textures = engine::TextureCache::instance();
    textures.removeUnusedTextures(paths);
    // The plane can come back to that level (a hit, the end of its powerful mode): decoded ahead on a
    // worker, so that the change does not hold a frame.
    textures.preload(paths);
}

bool Laser::isSharp() const {
    return skill && ((skill->id >= 1 && skill->id <= 3) || (skill->id >= 13 && skill->id <= 15));
}

void Laser::setLength(float length) {
    length_ = std::clamp(length, 0.0f, MAX_LENGTH);
    if (!isSharp()) return;
    if (length_ >= MAX_LENGTH) {
        targetTag2 = -1;
    } else if (targetTag1 == targetTag2) {
        locked_ = true;
        return;
    } else {
        targetTag2 = targetTag1;
    }
    locked_ = false;
    ramp_ = 0;
    attack = base_;
}

void Laser::update() {
    if (locked_ && isSharp()) {
        if (ramp_ > RAMP_FRAMES) {
            const double cap = base_ * (1 + skill->parameter2.value_or(0));
            attack = std::min(attack + base_ * skill->parameter1, cap);
            ramp_ = 0;
        } else {
            ++ramp_;
        }
    }
    if (art_->spark[0] && ++sparkTick_ % SPARK_FRAMES == 0)
        spark_->setTexture(art_->spark[(sparkTick_ / SPARK_FRAMES) % 2]);
    if (++cadence_ % CADENCE != 0) return;
    showFrame();
    frame_ = frame_ % quantity_ + 1;
}

void Laser::showFrame() {
    const engine::TexturePtr& picture = art_->frames[std::size_t(frame_ - 1)];
    if (!picture) return;
    // The image's bottom part, as high as the beam reaches: its top is cut away.
    const float h = heightOf(picture);
    drawn_ = std::min(length_, h);
    image_->setTexture(picture);
    image_->setTextureRect({0, h - drawn_, float(picture->width()), drawn_});
    spark_->setPosition(origin_.x, origin_.y + drawn_);
}

engine::Rect Laser::getBox() const {
    // The whole image whatever is drawn of it: a quarter of its scaled width, from the node's own position
    // upward, not from the image's offset inside it. The battle measures the length from this box's
    // bottom, so a beam whose image hangs below the node (the wingmen's, 20 px) stops that much short.
    const engine::TexturePtr& picture = art_->frames.front();
    const float w = picture ? float(picture->width()) : 0;
    const float h = heightOf(picture);
    const engine::Vec2 a = convertToWorldSpace({-w / 2, 0});
    const engine::Vec2 b = convertToWorldSpace({w / 2, h});
    const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const float boxW = (maxX - minX) / 4;
    return {(minX + maxX) / 2 - boxW / 2, std::min(a.y, b.y), boxW, std::abs(b.y - a.y)};
}
