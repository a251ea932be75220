// Skeletal-animation file parsing. Everything is checked before anything is returned, and unknown keys
// are refused, so a misspelt field in an art file is reported instead of silently meaning its default.
#include "engine/ArmatureData.h"

#include "engine/JsonRead.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

namespace {

using nlohmann::json;

// Carries a message from any depth of the parsing helpers up to parseArmatureData, which catches
// it and turns it into a null result.
struct ParseError {
    std::string what;
};

// Puts the place before the complaint, as in "bones[2].name: is empty". At the top level `where`
// may be empty, and then the message stands alone.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ParseError{where.empty() ? what : where + ": " + what};
}

void onlyKeys(const json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : allowed)
            known = known || it.key() == k;
        if (!known) fail(where, "unknown key \"" + it.key() + "\"");
    }
}

const json& object(const json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "is not an object");
    return v;
}

// A missing optional text and an empty one both come back empty. A required text may still be
// empty too, which is why callers check names for that themselves.
std::string text(const json& obj, const char* key, const std::string& where, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) fail(where, std::string("needs a \"") + key + "\" text");
        return {};
    }
    if (!it->is_string()) fail(where + "." + key, "is not a text");
    return it->get<std::string>();
}

// Only a missing key yields the fallback; a value of the wrong type is an error and not a default.
float number(const json& obj, const char* key, const std::string& where, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) fail(where + "." + key, "is not a number");
    double d = it->get<double>();
    if (!std::isfinite(d)) fail(where + "." + key, "is not a finite number");
    return static_cast<float>(d);
}

// Returns an optional so that callers can tell a missing key from a written 0. A number written
// with a fraction, even 5.0, is refused.
std::optional<int> integer(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    if (!it->is_number_integer()) fail(where + "." + key, "is not a whole number");
    long long v = it->get<long long>();
    // Checked while still a long long, so the cast to int below cannot change the value.
    if (v < -1000000 || v > 1000000) fail(where + "." + key, "is out of range");
    return static_cast<int>(v);
}

// Keys that are absent take their value from `base`: plain defaults for a bone, the bone's setup
// for a keyframe. Given values replace the base instead of adding to it: with a setup x of 40, a
// keyframe holding only rotation 30 has x 40 and rotation 30. Nothing is inherited from the
// keyframe before.
BoneTransform transform(const json& obj, const std::string& where, const BoneTransform& base) {
    BoneTransform t;
    t.x = number(obj, "x", where, base.x);
    t.y = number(obj, "y", where, base.y);
    t.rotation = number(obj, "rotation", where, base.rotation);
    t.scaleX = number(obj, "scaleX", where, base.scaleX);
    t.scaleY = number(obj, "scaleY", where, base.scaleY);
    t.skewX = number(obj, "skewX", where, base.skewX);
    t.skewY = number(obj, "skewY", where, base.skewY);
    return t;
}

// With two displays -1, 0 and 1 pass and 2 fails; a bone without displays accepts only -1.
void checkDisplayIndex(int index, const BoneData& bone, const std::string& where) {
    if (index < -1 || index >= static_cast<int>(bone.displays.size()))
        fail(where, "display " + std::to_string(index) + " is not -1 or an index of bone \"" + bone.name +
                        "\"'s " + std::to_string(bone.displays.size()) + " displays");
}

// `arm` holds just the bones parsed so far, which makes its lookup serve both the duplicate check
// and the parent rule.
BoneData parseBone(const json& v, const std::string& where, const ArmatureData& arm) {
    object(v, where);
    onlyKeys(v, where,
             {"name", "parent", "z", "x", "y", "rotation", "scaleX", "scaleY", "skewX", "skewY", "displays",
              "display"});
    BoneData b;
    b.name = text(v, "name", where, true);
    if (b.name.empty()) fail(where + ".name", "is empty");
    if (arm.boneIndex(b.name) >= 0) fail(where + ".name", "bone \"" + b.name + "\" is named twice");
    std::string parent = text(v, "parent", where, false);
    if (!parent.empty()) {
        // Demanding an earlier bone puts parents first in the list, which building and posing an
        // armature depend on. It also rules out cycles and a bone that is its own parent.
        b.parent = arm.boneIndex(parent);
        if (b.parent < 0) fail(where + ".parent", "\"" + parent + "\" is not a bone listed before it");
    }
    b.z = integer(v, "z", where).value_or(0);
    b.setup = transform(v, where, BoneTransform{});
    if (auto it = v.find("displays"); it != v.end()) {
        if (!it->is_array()) fail(where + ".displays", "is not a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& d = (*it)[i];
            if (!d.is_string() || d.get<std::string>().empty())
                fail(where + ".displays[" + std::to_string(i) + "]", "is not a frame name or image path");
            b.displays.push_back(d.get<std::string>());
        }
    }
    // Without a "display" key a bone starts with its first display, or with -1 if it has none.
    // This must follow the reading of the list, since both the default and the check use its size.
    b.display = integer(v, "display", where).value_or(b.displays.empty() ? -1 : 0);
    checkDisplayIndex(b.display, b, where + ".display");
    return b;
}

BoneTrack parseTrack(const json& v, const std::string& where, const BoneData& bone, int boneIndex,
                     int duration) {
    // An empty track is refused because applyPose reads the first keyframe without asking whether
    // there is one.
    if (!v.is_array() || v.empty()) fail(where, "is not a list of keyframes");
    BoneTrack track;
    track.bone = boneIndex;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        object(v[i], at);
        onlyKeys(v[i], at,
                 {"frame", "x", "y", "rotation", "scaleX", "scaleY", "skewX", "skewY", "opacity", "display"});
        BoneKeyframe k;
        auto frame = integer(v[i], "frame", at);
        if (!frame) fail(at, "needs a \"frame\" number");
        k.frame = *frame;
        if (k.frame < 0 || k.frame > duration)
            fail(at + ".frame", std::to_string(k.frame) + " lies outside 0.." + std::to_string(duration));
        // Frames must rise strictly: playback stops searching at the first later keyframe and
        // divides by the distance between neighbours, which equal frames would make zero.
        if (!track.frames.empty() && k.frame <= track.frames.back().frame)
            fail(at + ".frame", "frames must rise: " + std::to_string(k.frame) + " after " +
                                    std::to_string(track.frames.back().frame));
        k.transform = transform(v[i], at, bone.setup);
        // A missing opacity means fully opaque, not the value of the previous keyframe.
        k.opacity = number(v[i], "opacity", at, 255);
        if (k.opacity < 0 || k.opacity > 255) fail(at + ".opacity", "lies outside 0..255");
        // Stays unset when the key is missing, which leaves the current display alone; an explicit
        // -1 or index switches it.
        k.display = integer(v[i], "display", at);
        if (k.display) checkDisplayIndex(*k.display, bone, at + ".display");
        track.frames.push_back(k);
    }
    return track;
}

MovementData parseMovement(const json& v, const std::string& where, const ArmatureData& arm) {
    object(v, where);
    onlyKeys(v, where, {"name", "duration", "loop", "speed", "bones"});
    MovementData m;
    m.name = text(v, "name", where, true);
    if (m.name.empty()) fail(where + ".name", "is empty");
    if (arm.movementIndex(m.name) >= 0) fail(where + ".name", "movement \"" + m.name + "\" is named twice");
    auto duration = integer(v, "duration", where);
    if (!duration) fail(where, "needs a \"duration\" in frames");
    // Playback takes the playhead modulo the duration when it loops, so zero must not get through.
    if (*duration < 1) fail(where + ".duration", "must be at least 1 frame");
    m.duration = *duration;
    if (auto it = v.find("loop"); it != v.end()) {
        if (!it->is_boolean()) fail(where + ".loop", "is not true or false");
        m.loop = it->get<bool>();
    }
    m.speed = number(v, "speed", where, 1);
    // With a speed of zero or less the playhead would never reach the end.
    if (!(m.speed > 0)) fail(where + ".speed", "must be greater than 0");
    // Without this key the movement has no tracks, and the bones stand in their setup pose while
    // it runs.
    if (auto it = v.find("bones"); it != v.end()) {
        if (!it->is_object()) fail(where + ".bones", "is not an object of bone names");
        // The JSON object keeps its keys unique and sorted, so a bone has at most one track and
        // tracks follow bone names, not file order. Playback does not mind, as each track writes
        // only its own bone.
        for (auto b = it->begin(); b != it->end(); ++b) {
            int index = arm.boneIndex(b.key());
            if (index < 0) fail(where + ".bones", "\"" + b.key() + "\" is not a bone of the armature");
            m.tracks.push_back(
                parseTrack(b.value(), where + ".bones." + b.key(), arm.bones[index], index, m.duration));
        }
    }
    return m;
}

} // namespace

// Gives -1 for an unknown name, which callers test before they use the result as an index.
int ArmatureData::boneIndex(const std::string& n) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int ArmatureData::movementIndex(const std::string& n) const {
    for (std::size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == n) return static_cast<int>(i);
    return -1;
}

// Returns null on failure and puts the reason in `error`, which may itself be null. The armature
// is built aside and handed out only once complete, so a caller never sees half of one.
ArmatureDataPtr parseArmatureData(const std::string& jsonText, std::string* error) {
    json doc = parseJson(jsonText);
    if (doc.is_discarded()) {
        if (error)
            *error = "not valid JSON, or nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return nullptr;
    }
    try {
        auto arm = std::make_shared<ArmatureData>();
        object(doc, "the top level");
        onlyKeys(doc, "", {"name", "atlas", "bones", "movements"});
        arm->name = text(doc, "name", "", true);
        if (arm->name.empty()) fail("name", "is empty");
        arm->atlas = text(doc, "atlas", "", false);
        auto bones = doc.find("bones");
        if (bones == doc.end() || !bones->is_array() || bones->empty())
            fail("bones", "needs a list of bones");
        // Bones are appended one at a time so that each sees those before it. Movements come
        // afterwards because their tracks look up names in the finished list.
        for (std::size_t i = 0; i < bones->size(); ++i)
            arm->bones.push_back(parseBone((*bones)[i], "bones[" + std::to_string(i) + "]", *arm));
        // Movements are optional: an armature without any can still be built and shown in its
        // setup pose.
        if (auto ms = doc.find("movements"); ms != doc.end()) {
            if (!ms->is_array()) fail("movements", "is not a list");
            for (std::size_t i = 0; i < ms->size(); ++i)
                arm->movements.push_back(
                    parseMovement((*ms)[i], "movements[" + std::to_string(i) + "]", *arm));
        }
        return arm;
    } catch (const ParseError& e) {
        if (error) *error = e.what;
        return nullptr;
    }
}

} // namespace engine
