// Frame-list parsing: every frame is checked before any is added, so a bad file changes nothing.
#include "engine/SpriteFrameCache.h"

#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Services.h"
#include "engine/TextureCache.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

// One frame's values as read from the list, held here until the whole list has passed its checks.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    float density = 1;
};

// Keeps the trailing slash, so a file name can be appended: "ui/menu.plist" gives "ui/", and a
// bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads one frame dict in whichever key set it uses: format 1/2 ("frame"), 3 ("textureRect") or 0 ("x").
bool parseFrame(const std::string& name, const plist::Dict& d, ParsedFrame& out, std::string& error) {
    // A missing key and a value that is not text both come back as null; pointKey looks the key up
    // again to tell them apart.
    auto text = [&](const char* key) -> const std::string* {
        auto it = d.find(key);
        return it == d.end() ? nullptr : it->second.asString();
    };
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = d.find(key);
        return it == d.end() ? std::nullopt : it->second.asNumber();
    };
    // An absent flag succeeds and leaves the default; only a present value that is not a boolean
    // fails.
    auto flag = [&](const char* key, bool& v) {
        auto it = d.find(key);
        if (it == d.end()) return true;
        if (auto b = it->second.asBool()) {
            v = *b;
            return true;
        }
        return false;
    };
    auto rectKey = [&](const char* key, std::vector<float>& v) {
        const std::string* s = text(key);
        if (!s) {
            error = "frame \"" + name + "\" has no " + key + " text";
            return false;
        }
        auto r = plist::parseRect(*s);
        if (!r) {
            error = "frame \"" + name + "\": bad " + key + " rectangle \"" + *s + "\"";
            return false;
        }
        v = *r;
        return true;
    };
    // Points are optional (an absent offset is no offset); a present one must be well formed.
    auto pointKey = [&](const char* key, std::vector<float>& v, bool required) {
        const std::string* s = text(key);
        if (!s) {
            if (!required && d.find(key) == d.end()) return true;
            error = "frame \"" + name + "\" has no " + key + " text";
            return false;
        }
        auto p = plist::parsePoint(*s);
        if (!p) {
            error = "frame \"" + name + "\": bad " + key + " point \"" + *s + "\"";
            return false;
        }
        v = *p;
        return true;
    };

    out.name = name;
    // The offset starts at zero for frames without one, while an empty size marks an absent
    // original size, replaced further down by the rectangle's.
    std::vector<float> rect, offset{0, 0}, size;
    const char* rotatedKey = "rotated";
    const char* offsetKey = "offset";
    const char* sizeKey = "sourceSize";
    // The first rectangle key found decides which names are used for the rest, so a dict with both
    // "frame" and "textureRect" is read by the first set.
    if (d.count("frame")) {
        if (!rectKey("frame", rect)) return false;
    } else if (d.count("textureRect")) {
        if (!rectKey("textureRect", rect)) return false;
        rotatedKey = "textureRotated";
        offsetKey = "spriteOffset";
        sizeKey = "spriteSourceSize";
    } else if (d.count("x")) {
        auto x = number("x"), y = number("y"), w = number("width"), h = number("height");
        if (!x || !y || !w || !h) {
            error = "frame \"" + name + "\" needs numbers x, y, width and height";
            return false;
        }
        auto ox = number("offsetX"), oy = number("offsetY");
        auto ow = number("originalWidth"), oh = number("originalHeight");
        // This key set ends here: rotation and density are not read and keep their defaults of
        // false and 1.
        out.rect = Rect(float(*x), float(*y), float(*w), float(*h));
        out.offset = {float(ox.value_or(0)), float(oy.value_or(0))};
        // Old tools wrote negative original sizes.
        out.originalSize = {float(std::fabs(ow.value_or(*w))), float(std::fabs(oh.value_or(*h)))};
        return true;
    } else {
        error = "frame \"" + name + "\" has no frame rectangle";
        return false;
    }
    if (!flag(rotatedKey, out.rotated)) {
        error = "frame \"" + name + "\": " + rotatedKey + " is not true or false";
        return false;
    }
    if (!pointKey(offsetKey, offset, false)) return false;
    if (!pointKey(sizeKey, size, false)) return false;
    // Checked for form only; its numbers are not used, but a malformed one still rejects the list.
    if (d.count("sourceColorRect")) {
        std::vector<float> unused;
        if (!rectKey("sourceColorRect", unused)) return false;
    }
    out.rect = Rect(rect[0], rect[1], rect[2], rect[3]);
    out.offset = {offset[0], offset[1]};
    out.originalSize = size.empty() ? out.rect.size : Size{size[0], size[1]};
    // Our own key: texture pixels per point, for a picture drawn finer than it shows.
    if (d.count("density")) {
        auto density = number("density");
        // Written as a negated comparison so that NaN is refused as well.
        if (!density || !(*density > 0) || *density > 16) {
            error = "frame \"" + name + "\": density is not a number from above 0 to 16";
            return false;
        }
        out.density = float(*density);
    }
    return true;
}

// A rotated frame's size is that of the upright picture, so its sides swap in the texture. A 60x40
// frame at x 80 reaches 120 when rotated and fits a texture 128 wide; unrotated it would reach 140
// and fail.
bool fitsTexture(const ParsedFrame& f, const Texture& t) {
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && w >= 0 && h >= 0 &&
           f.rect.origin.x + w <= float(t.width()) && f.rect.origin.y + h <= float(t.height());
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

// Loads a list in steps that can each reject it: parse the file, read the frames, load the
// texture, test the frames against its size. The cache's maps are touched only after the last
// check. An explicit texture path takes precedence over the one the list names.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath) {
    auto reject = [&](const std::string& why) {
        logWarning("SpriteFrameCache: %s: %s; no frames added", plistPath.c_str(), why.c_str());
        return false;
    };
    // The resolved path identifies the list from here on: it is stored as each frame's source and
    // is the key of the list's record.
    std::string resolved, error;
    auto doc = plist::loadDictFile(plistPath, &resolved, &error);
    if (!doc) return reject(error);
    const plist::Dict* root = doc->asDict();

    auto framesIt = root->find("frames");
    const plist::Dict* frames = framesIt == root->end() ? nullptr : framesIt->second.asDict();
    if (!frames) return reject("no \"frames\" dict");

    std::string textureName;
    if (auto metaIt = root->find("metadata"); metaIt != root->end()) {
        const plist::Dict* meta = metaIt->second.asDict();
        if (!meta) return reject("\"metadata\" is not a dict");
        if (auto f = meta->find("format"); f != meta->end()) {
            // The format number is only checked for range; parseFrame picks the layout from the
            // keys each frame has.
            auto n = f->second.asNumber();
            if (!n || *n < 0 || *n > 3) return reject("unsupported format");
        }
        for (const char* key : {"textureFileName", "realTextureFileName"}) {
            auto it = meta->find(key);
            // The first name that is not empty wins, so "realTextureFileName" counts only when
            // "textureFileName" gives nothing.
            if (it != meta->end() && it->second.asString() && textureName.empty())
                textureName = *it->second.asString();
        }
    }

    std::vector<ParsedFrame> parsed;
    for (const auto& [name, value] : *frames) {
        const plist::Dict* d = value.asDict();
        if (!d) return reject("frame \"" + name + "\" is not a dict");
        ParsedFrame f;
        if (!parseFrame(name, *d, f, error)) return reject(error);
        parsed.push_back(std::move(f));
    }

    std::string named;
    if (!textureName.empty()) {
        named = directoryOf(plistPath) + textureName;
    } else {
        // Without a named texture the picture is expected beside the list: "ui/menu.plist" leads
        // to "ui/menu.png".
        named = plistPath;
        if (named.ends_with(".plist")) named.resize(named.size() - 6);
        named += ".png";
    }
    const std::string texPath = texturePath.empty() ? named : texturePath;
    TexturePtr texture = TextureCache::instance().addImage(texPath);
    if (!texture) return reject("cannot load its texture " + texPath);
    for (const auto& f : parsed) {
        if (!fitsTexture(f, *texture))
            return reject("frame \"" + f.name + "\" lies outside the " + std::to_string(texture->width()) +
                          "x" + std::to_string(texture->height()) + " texture " + texPath);
    }
    // A name already in the cache is replaced and now belongs to this list, so the list that had
    // it before holds fewer frames than it added.
    for (auto& f : parsed)
        frames_[f.name] = {
            SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize, f.density), resolved};
    // Records what holdsFramesOf compares later. The list's own texture path is stored even when
    // another texture was passed in.
    lists_[resolved] = {parsed.size(), texture, services().files.fullPath(named)};
    return true;
}

// Tells whether a list is still wholly in the cache with the wanted texture. It compares the
// record made at loading with the frames present now, and loads nothing itself.
bool SpriteFrameCache::holdsFramesOf(const std::string& plistPath, const std::string& texturePath) const {
    const std::string resolved = services().files.fullPath(plistPath);
    auto it = lists_.find(resolved);
    if (resolved.empty() || it == lists_.end()) return false;
    // The record does not keep the texture alive; once the last owner lets go, the list counts as
    // not held.
    const TexturePtr texture = it->second.texture.lock();
    if (!texture) return false;
    // Without a texture the list's own is meant, as a load would take it.
    if (texturePath.empty() ? texture->key() != it->second.namedTexture
                            : TextureCache::instance().getTextureForKey(texturePath) != texture)
        return false;
    // Frames dropped unused, or names another list took since, leave fewer than it added.
    const auto held = std::count_if(frames_.begin(), frames_.end(), [&](const auto& kv) {
        // Both must match: frames from the same list over a different texture do not count.
        return kv.second.source == resolved && kv.second.frame->getTexture() == texture;
    });
    return std::size_t(held) == it->second.frames;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    std::string resolved = services().files.fullPath(plistPath);
    // A path that cannot be resolved is matched as it was given.
    if (resolved.empty()) resolved = plistPath;
    // Sprites showing these frames keep them through their own pointers; only lookup by name ends.
    std::erase_if(frames_, [&](const auto& kv) { return kv.second.source == resolved; });
    lists_.erase(resolved);
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame;
}

// A null frame is ignored, and an existing name is replaced. Such frames carry no source list, so
// removing a list's frames leaves them in place.
void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    if (frame) frames_[name] = {std::move(frame), {}};
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A use count of 1 means the cache is the sole owner. The list records keep their counts,
    // which is how holdsFramesOf notices that frames were dropped.
    std::erase_if(frames_, [](const auto& kv) { return kv.second.frame.use_count() == 1; });
}

} // namespace engine
