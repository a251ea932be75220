/*
 * Writes the skeletons of the five bosses and the loading screen as JSON: bones with their
 * pictures, and movements made of keyframe tracks by bone name. A boss is built from its row in
 * the layout table; the same code animates all five, choosing turrets and plates by their phase.
 * The names tie the parts together: a track must carry its bone's name, and a bone's displays must
 * match frames drawn elsewhere. Everything is assembled in memory first, and only writeArmature
 * touches the disk.
 */
#include "Armatures.h"

#include "BossArt.h"
#include "Output.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

namespace {

using Json = nlohmann::ordered_json;

// The number is the boss whose layout is used; 0 stands for the loading screen.
constexpr ArmatureSpec ARMATURE_TABLE[] = {
    {"res/animation/loading.json", 0}, {"res/boss/b1.json", 1}, {"res/boss/b2.json", 2},
    {"res/boss/b3.json", 3},           {"res/boss/b4.json", 4}, {"res/boss/b5.json", 5},
};

// Numbers go out rounded to hundredths so that the text is short and the same everywhere.
double r2(double v) {
    return std::round(v * 100) / 100;
}

// One keyframe: the values are an object of the properties set at that frame, or empty.
struct Key {
    int frame;
    Json values;
};

// Flattens each key: frame 0 with y -600 becomes {"frame": 0, "y": -600}. An empty value adds
// nothing, so the key holds only its frame. The ordered JSON type keeps the properties in the
// order they were written.
Json keys(std::initializer_list<Key> list) {
    Json out = Json::array();
    for (const auto& k : list) {
        Json j = {{"frame", k.frame}};
        for (const auto& [name, v] : k.values.items())
            j[name] = v;
        out.push_back(j);
    }
    return out;
}

// A bone without a parent stands directly in the armature's space. Parent, x and y are left out
// when empty or zero, so a reader must take them as none and 0. Keyframes choose among the
// displays by index, so their order matters.
Json bone(const std::string& name, const std::string& parent, double x, double y, int z,
          const std::vector<std::string>& displays) {
    Json b = {{"name", name}};
    if (!parent.empty()) b["parent"] = parent;
    b["z"] = z;
    if (x != 0) b["x"] = r2(x);
    if (y != 0) b["y"] = r2(y);
    b["displays"] = displays;
    return b;
}

// Where a boss's parts sit, in the armature's space (y up; the nose points down, to negative y).
struct TurretPlace {
    const char* name;
    double x, y;
    int kind;
    int phase;  // 1: there from the start; 2: deployed by the second-phase entry
    bool wreck; // a second display, the destroyed look
};

// Unlike a turret's, the name is an owned string, because platesOf puts some names together at run
// time.
struct PlatePlace {
    std::string name;
    double x, y;
    int phase;
    bool broken; // a second display, the shot-through look
};

// The sizes are those of the pictures; hullW and hullH also place the engines and the core. wingX
// is the distance from the middle, used with both signs.
struct BossLayout {
    int hullW, hullH, wingW, wingH;
    double wingX, wingY;
    std::vector<TurretPlace> turrets;
    std::vector<PlatePlace> plates;
};

// The boss must be 1 to 5, as the index is not checked. The table is built on the first call and
// lives until the program ends, so the reference stays good.
const BossLayout& layout(int boss) {
    static const BossLayout LAYOUTS[5] = {
        {300,
         360,
         200,
         200,
         220,
         20,
         {{"w1", -110, -30, TURRET_TWIN, 1, false},
          {"w2", 110, -30, TURRET_TWIN, 1, false},
          {"w3", -55, -125, TURRET_CANNON, 2, false},
          {"w4", 55, -125, TURRET_CANNON, 2, false}},
         {{"sw1_1", -150, 20, 1, false},
          {"sw1_2", -150, -70, 1, false},
          {"sw2_1", 150, 20, 1, false},
          {"sw2_2", 150, -70, 1, false},
          {"sw3", -215, 45, 1, true},
          {"sw4", 215, 45, 1, true}}},
        {340,
         340,
         220,
         180,
         215,
         50,
         {{"w1", -95, -105, TURRET_GATLING, 1, false},
          {"w2", 0, -140, TURRET_LASER, 1, false},
          {"w3", 95, -105, TURRET_GATLING, 1, false},
          {"w4", -195, 20, TURRET_MISSILES, 2, false},
          {"w5", 195, 20, TURRET_MISSILES, 2, false},
          {"w6", -85, 60, TURRET_TWIN, 2, true},
          {"w7", 85, 60, TURRET_TWIN, 2, true},
          {"w8", 0, 115, TURRET_CANNON, 2, true}},
         {}},
        {320,
         380,
         180,
         240,
         220,
         0,
         {{"w1", -215, -20, TURRET_CANNON, 1, false},
          {"w2", 215, -20, TURRET_CANNON, 1, false},
          {"w3", -110, -115, TURRET_TWIN, 1, false},
          {"w4", 110, -115, TURRET_TWIN, 1, false},
          {"w5", 0, -160, TURRET_LASER, 2, false},
          {"w6", 0, 70, TURRET_MISSILES, 2, false},
          {"w7", -70, -45, TURRET_GATLING, 2, false},
          {"w8", 70, -45, TURRET_GATLING, 2, false},
          {"w9", -65, 140, TURRET_TWIN, 2, false},
          {"w10", 65, 140, TURRET_TWIN, 2, false}},
         {}},
        {300,
         420,
         220,
         260,
         205,
         10,
         {{"w1", 0, -185, TURRET_LASER, 1, false},
          {"w2", -60, -115, TURRET_CANNON, 1, false},
          {"w3", 60, -115, TURRET_CANNON, 1, false},
          {"w4", -95, -35, TURRET_TWIN, 1, false},
          {"w5", 95, -35, TURRET_TWIN, 1, false},
          {"w6", 0, 165, TURRET_MISSILES, 1, false},
          {"w7", -170, 50, TURRET_GATLING, 2, false},
          {"w8", 170, 50, TURRET_GATLING, 2, false},
          {"w9", -215, -30, TURRET_CANNON, 2, false},
          {"w10", 215, -30, TURRET_CANNON, 2, false},
          {"w11", -60, 110, TURRET_TWIN, 2, false},
          {"w12", 60, 110, TURRET_TWIN, 2, false},
          {"w13", -120, 170, TURRET_MISSILES, 2, false},
          {"w14", 120, 170, TURRET_MISSILES, 2, false}},
         {}},
        {360,
         400,
         200,
         260,
         225,
         20,
         {{"w1", 0, -180, TURRET_LASER, 1, false},
          {"w2", 0, 110, TURRET_MISSILES, 1, false},
          {"w3", -120, -95, TURRET_GATLING, 1, false},
          {"w4", 120, -95, TURRET_GATLING, 1, false},
          {"w5", -215, 10, TURRET_CANNON, 2, true},
          {"w6", 215, 10, TURRET_CANNON, 2, true},
          {"w7", -75, -140, TURRET_TWIN, 2, false},
          {"w8", 75, -140, TURRET_TWIN, 2, false},
          {"w9", -160, 110, TURRET_GATLING, 2, false},
          {"w10", 160, 110, TURRET_GATLING, 2, false},
          {"w11", 0, 165, TURRET_MISSILES, 2, false}},
         {{"sw5", -215, 10, 2, false}, {"sw6", 215, 10, 2, false}}},
    };
    return LAYOUTS[boss - 1];
}

// Boss 2 and "hull" give "b2_hull.png". The drawn frames must bear exactly these names.
std::string frame(int boss, const std::string& part) {
    return "b" + std::to_string(boss) + "_" + part + ".png";
}

// Boss 3 armours each first-phase turret with four fins that fall with it.
std::vector<PlatePlace> platesOf(int boss, const BossLayout& L) {
    // A copy, because the layout is shared and constant while boss 3 adds to its list.
    std::vector<PlatePlace> plates = L.plates;
    if (boss != 3) return plates;
    static const double DX[4] = {-34, 34, -34, 34}, DY[4] = {28, 28, -28, -28};
    // Relies on the first four turrets of boss 3 being its first-phase ones; a reordered table
    // would put the fins on other turrets.
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 4; ++k) {
            const auto& w = L.turrets[t];
            // The first fin of w1, which sits at (-215, -20), is sw1_1 at (-215 - 34, -20 + 28) =
            // (-249, 8).
            plates.push_back({"sw" + std::to_string(t + 1) + "_" + std::to_string(k + 1), w.x + DX[k],
                              w.y + DY[k], 1, false});
        }
    return plates;
}

// Lays out the bones first, then four movements: entry, second-phase entry and a loop for each
// phase. Everything hangs from the body bone, so moving that one moves the whole boss. The z
// values stack engines, wings, hull, plates, core and turrets from back to front.
Json bossArmature(int boss) {
    const BossLayout& L = layout(boss);
    const auto plates = platesOf(boss, L);
    Json bones = Json::array();
    bones.push_back(bone("body", "", 0, 0, 2, {frame(boss, "hull")}));
    // For boss 1 the engines come to x = ±300 * 0.22 = ±66 and y = 360 * 0.5 = 180, the hull's
    // rear edge, since the nose points down.
    bones.push_back(bone("engineL", "body", -L.hullW * 0.22, L.hullH * 0.5, 0, {frame(boss, "engine")}));
    bones.push_back(bone("engineR", "body", L.hullW * 0.22, L.hullH * 0.5, 0, {frame(boss, "engine")}));
    bones.push_back(bone("wingL", "body", -L.wingX, L.wingY, 1, {frame(boss, "wing")}));
    Json right = bone("wingR", "body", L.wingX, L.wingY, 1, {frame(boss, "wing")});
    right["scaleX"] = -1; // the left wing mirrored
    bones.push_back(right);
    // Display 0 is the calm core and display 1 the hot one; the movements below switch between
    // them by these numbers.
    bones.push_back(
        bone("core", "body", 0, L.hullH * 0.08, 4, {frame(boss, "core"), frame(boss, "core_hot")}));
    for (const auto& p : plates) {
        std::vector<std::string> d = {frame(boss, "plate")};
        // Added second, so the damaged look is display 1; a plate without it has only display 0.
        if (p.broken) d.push_back(frame(boss, "plate_broken"));
        bones.push_back(bone(p.name, "body", p.x, p.y, 3, d));
    }
    for (const auto& t : L.turrets) {
        // The kind's number is part of the picture's name, so renumbering the kinds renames the
        // frames.
        std::vector<std::string> d = {frame(boss, "turret_" + std::to_string(t.kind))};
        if (t.wreck) d.push_back(frame(boss, "wreck"));
        bones.push_back(bone(t.name, "body", t.x, t.y, 5, d));
    }

    // Parts of the second phase stay folded away (scale 0) until its entry deploys them.
    const auto hidden = [] { return keys({{0, {{"scaleX", 0}, {"scaleY", 0}}}}); };
    // Gives each second-phase part its track. With hide set it stays at scale 0 and from and to
    // are not used. Otherwise the second zero key keeps it folded until from, and it is full size
    // at to; turrets overshoot to 1.15 there and settle six frames later, while plates stop at 1.
    const auto secondPhaseParts = [&](Json& movementBones, bool hide, int from, int to) {
        for (const auto& t : L.turrets)
            if (t.phase == 2)
                movementBones[t.name] = hide ? hidden()
                                             : keys({{0, {{"scaleX", 0}, {"scaleY", 0}}},
                                                     {from, {{"scaleX", 0}, {"scaleY", 0}}},
                                                     {to, {{"scaleX", 1.15}, {"scaleY", 1.15}}},
                                                     {to + 6, {{"scaleX", 1}, {"scaleY", 1}}}});
        for (const auto& p : plates)
            if (p.phase == 2)
                movementBones[p.name] = hide ? hidden()
                                             : keys({{0, {{"scaleX", 0}, {"scaleY", 0}}},
                                                     {from, {{"scaleX", 0}, {"scaleY", 0}}},
                                                     {to, {{"scaleX", 1}, {"scaleY", 1}}}});
    };

    // b1: the entry. The wings unfold, the first-phase turrets rise out of their hatches.
    Json b1 = Json::object();
    // The two wings turn by opposite angles to stay symmetric, swing 4 degrees past their rest and
    // come back to 0 by frame 50.
    b1["wingL"] = keys({{0, {{"rotation", 35}}}, {40, {{"rotation", -4}}}, {50, {{"rotation", 0}}}});
    b1["wingR"] = keys({{0, {{"rotation", -35}}}, {40, {{"rotation", 4}}}, {50, {{"rotation", 0}}}});
    // Display 0 is set outright, so that the entry starts with the calm core whatever was shown
    // before.
    b1["core"] = keys({{0, {{"opacity", 0}, {"display", 0}}},
                       {30, {{"opacity", 255}}},
                       {45, {{"opacity", 140}}},
                       {60, {{"opacity", 255}}}});
    b1["engineL"] = keys({{0, {{"scaleY", 0.3}}}, {30, {{"scaleY", 1.3}}}, {60, {{"scaleY", 1}}}});
    b1["engineR"] = b1["engineL"];
    // Zero scale is held until frame 20, so the turrets appear only once the wings are half open.
    for (const auto& t : L.turrets)
        if (t.phase == 1)
            b1[t.name] = keys({{0, {{"scaleX", 0}, {"scaleY", 0}}},
                               {20, {{"scaleX", 0}, {"scaleY", 0}}},
                               {45, {{"scaleX", 1.15}, {"scaleY", 1.15}}},
                               {52, {{"scaleX", 1}, {"scaleY", 1}}}});
    // The later parts exist as bones from the start, so the entry has to hide them or they would
    // show at once.
    secondPhaseParts(b1, true, 0, 0);

    // b2: the second phase. The hull shudders, the core runs hot, the new turrets deploy.
    Json b2 = Json::object();
    // The body is the parent of all parts, so they shake with it. The swings shrink from 6 to 2
    // and end at 0, which leaves no offset behind.
    b2["body"] = keys({{0, {}},
                       {6, {{"x", -6}}},
                       {12, {{"x", 6}}},
                       {18, {{"x", -5}}},
                       {24, {{"x", 4}}},
                       {30, {{"x", -2}}},
                       {36, {{"x", 0}}}});
    // The switch to the hot core falls on the frame where it is largest, 1.3 times its size.
    b2["core"] = keys({{0, {{"display", 0}}},
                       {12, {{"display", 1}, {"scaleX", 1.3}, {"scaleY", 1.3}}},
                       {40, {{"scaleX", 1}, {"scaleY", 1}}}});
    b2["wingL"] = keys({{0, {}}, {20, {{"rotation", 8}}}, {50, {{"rotation", -3}}}, {70, {{"rotation", 0}}}});
    b2["wingR"] = keys({{0, {}}, {20, {{"rotation", -8}}}, {50, {{"rotation", 3}}}, {70, {{"rotation", 0}}}});
    b2["engineL"] = keys({{0, {}}, {20, {{"scaleY", 1.6}}}, {70, {{"scaleY", 1.2}}}});
    b2["engineR"] = b2["engineL"];
    // Starts at 30, full size at 60, turrets settled at 66, which fits within the movement's 70
    // frames.
    secondPhaseParts(b2, false, 30, 60);

    // The first-phase loop: a slow hover with a breathing core and flickering engines.
    Json idle1 = Json::object();
    // The last key equals the first, so the loop repeats without a jump; the other looping tracks
    // keep to this too.
    idle1["body"] = keys({{0, {{"y", 0}}}, {60, {{"y", 6}}}, {120, {{"y", 0}}}});
    idle1["core"] =
        keys({{0, {{"display", 0}, {"opacity", 255}}}, {60, {{"opacity", 150}}}, {120, {{"opacity", 255}}}});
    idle1["engineL"] = keys({{0, {{"scaleY", 1}}},
                             {15, {{"scaleY", 1.2}}},
                             {30, {{"scaleY", 0.95}}},
                             {45, {{"scaleY", 1.15}}},
                             {60, {{"scaleY", 1}}}});
    // Other frames and values than the left engine's, so that the two do not flicker in step.
    idle1["engineR"] = keys(
        {{0, {{"scaleY", 1.1}}}, {20, {{"scaleY", 0.95}}}, {40, {{"scaleY", 1.2}}}, {60, {{"scaleY", 1.1}}}});
    // Needed here as well as in the entry, as this loop runs before the parts are deployed.
    secondPhaseParts(idle1, true, 0, 0);

    // The second-phase loop: a quicker, angrier hover with the core running hot.
    Json idle2 = Json::object();
    // One round goes up on the right, back to the middle, up on the left and back, so y rises
    // twice while x swings once. The second-phase parts get no track here, since the movement
    // before it has already unfolded them.
    idle2["body"] = keys({{0, {{"x", 0}, {"y", 0}}},
                          {20, {{"x", 3}, {"y", 8}}},
                          {40, {{"x", 0}, {"y", 0}}},
                          {60, {{"x", -3}, {"y", 8}}},
                          {80, {{"x", 0}, {"y", 0}}}});
    // Display 1 is set again at the start, so the loop shows the hot core by itself and does not
    // lean on the movement before it.
    idle2["core"] = keys({{0, {{"display", 1}, {"scaleX", 1}, {"scaleY", 1}}},
                          {20, {{"scaleX", 1.12}, {"scaleY", 1.12}}},
                          {40, {{"scaleX", 1}, {"scaleY", 1}}},
                          {60, {{"scaleX", 1.12}, {"scaleY", 1.12}}},
                          {80, {{"scaleX", 1}, {"scaleY", 1}}}});
    idle2["engineL"] = keys(
        {{0, {{"scaleY", 1.3}}}, {10, {{"scaleY", 1.5}}}, {20, {{"scaleY", 1.2}}}, {40, {{"scaleY", 1.3}}}});
    idle2["engineR"] = keys(
        {{0, {{"scaleY", 1.4}}}, {10, {{"scaleY", 1.2}}}, {20, {{"scaleY", 1.5}}}, {40, {{"scaleY", 1.4}}}});

    Json movements = Json::array();
    // Each duration is the frame of the movement's last key, so a key added later than that needs
    // a longer duration too.
    movements.push_back({{"name", "b1"}, {"duration", 60}, {"bones", b1}});
    movements.push_back({{"name", "b2"}, {"duration", 70}, {"bones", b2}});
    movements.push_back({{"name", "hover"}, {"duration", 120}, {"loop", true}, {"bones", idle1}});
    movements.push_back({{"name", "rage"}, {"duration", 80}, {"loop", true}, {"bones", idle2}});
    const std::string name = "b" + std::to_string(boss);
    // In nlohmann's JSON a brace list made only of pairs that begin with a string becomes an
    // object, as here and in the movements above.
    return {{"name", name}, {"atlas", name + "0.plist"}, {"bones", bones}, {"movements", movements}};
}

// No bone has a parent here, so each part moves on its own. Three movements follow one another:
// the parts come in, wait in a loop and leave. Each begins with the values the one before ends on,
// or with an empty key, apart from the dots, which light up when the wait begins.
Json loadingArmature() {
    Json bones = Json::array();
    // The calm home sky behind everything: the armature stands at (320, 480) of a 640 × 1140 screen.
    bones.push_back(bone("sky", "", 0, 90, -1, {"res/bg/bgUI.jpg"}));
    bones.push_back(bone("glow", "", 0, 0, 0, {"loading_glow.png"}));
    bones.push_back(bone("ring", "", 0, 0, 1, {"loading_ring.png"}));
    bones.push_back(bone("plane", "", 0, 0, 2, {"loading_plane.png"}));
    bones.push_back(bone("text", "", 0, -200, 3, {"loading_text.png"}));
    // The dots stand at x = -40, 0 and 40 and are named dot1 to dot3, the names the tracks below
    // use.
    for (int d = 0; d < 3; ++d)
        bones.push_back(bone("dot" + std::to_string(d + 1), "", -40 + 40 * d, -250, 3, {"loading_dot.png"}));

    Json in = Json::object();
    in["ring"] = keys({{0, {{"scaleX", 0}, {"scaleY", 0}, {"opacity", 0}}},
                       {30, {{"scaleX", 1.1}, {"scaleY", 1.1}}},
                       {40, {{"scaleX", 1}, {"scaleY", 1}}}});
    in["glow"] = keys({{0, {{"opacity", 0}}}, {40, {{"opacity", 255}}}});
    // The plane flies in from far below, goes 12 over its place at frame 32 and settles at 40,
    // together with the ring.
    in["plane"] = keys({{0, {{"y", -600}}}, {32, {{"y", 12}}}, {40, {{"y", 0}}}});
    in["text"] = keys({{0, {{"opacity", 0}}}, {20, {{"opacity", 0}}}, {40, {{"opacity", 255}}}});
    // A single key keeps the dots unseen for the whole entry.
    for (int d = 1; d <= 3; ++d)
        in["dot" + std::to_string(d)] = keys({{0, {{"opacity", 0}}}});

    Json wait = Json::object();
    // 360 degrees look the same as 0, so the ring seems to turn on without end.
    wait["ring"] = keys({{0, {{"rotation", 0}}}, {60, {{"rotation", 360}}}});
    wait["plane"] = keys({{0, {{"y", 0}}}, {30, {{"y", 10}}}, {60, {{"y", 0}}}});
    wait["glow"] = keys({{0, {{"opacity", 255}}}, {30, {{"opacity", 170}}}, {60, {{"opacity", 255}}}});
    // The dots light one after another.
    for (int d = 0; d < 3; ++d) {
        // Dot d is brightest at frame d * 15. For d = 1 the opacity is 60 at frame 0, 255 at 15,
        // 60 at 30 and 60 at 60. The first dot is bright at frame 0 already, so its dim is 255 and
        // it must be back at 255 by frame 60 for the loop to close.
        const int on = d * 15, dim = d == 0 ? 255 : 60;
        Json track = keys({{0, {{"opacity", dim}}}});
        // Left out for the first dot, which would otherwise have two keys at frame 0.
        if (on > 0) track.push_back({{"frame", on}, {"opacity", 255}});
        track.push_back({{"frame", on + 15}, {"opacity", 60}});
        track.push_back({{"frame", 60}, {"opacity", dim}});
        wait["dot" + std::to_string(d + 1)] = track;
    }

    Json out = Json::object();
    // The plane dips by 20 before it shoots up to 700, beyond the top of the screen.
    out["plane"] = keys({{0, {{"y", 0}}}, {8, {{"y", -20}}}, {30, {{"y", 700}}}});
    // The empty first key sets no values of its own; the ring grows and fades away from there.
    out["ring"] = keys({{0, {}}, {30, {{"scaleX", 1.6}, {"scaleY", 1.6}, {"opacity", 0}}}});
    out["glow"] = keys({{0, {}}, {30, {{"opacity", 0}}}});
    out["text"] = keys({{0, {}}, {20, {{"opacity", 0}}}});
    for (int d = 1; d <= 3; ++d)
        out["dot" + std::to_string(d)] = keys({{0, {}}, {15, {{"opacity", 0}}}});

    Json movements = Json::array();
    movements.push_back({{"name", "loading1"}, {"duration", 40}, {"bones", in}});
    movements.push_back({{"name", "loading2"}, {"duration", 60}, {"loop", true}, {"bones", wait}});
    movements.push_back({{"name", "loading3"}, {"duration", 30}, {"bones", out}});
    return {{"name", "loading"}, {"atlas", "loading.plist"}, {"bones", bones}, {"movements", movements}};
}

} // namespace

// A view of the table above, which holds the entries; nothing is copied.
const std::span<const ArmatureSpec> ARMATURES{ARMATURE_TABLE};

// The text depends on nothing but the entry, so the same entry gives the same text each time. It
// is indented by one space a level and ends with a newline.
std::string armatureJson(const ArmatureSpec& spec) {
    return (spec.boss == 0 ? loadingArmature() : bossArmature(spec.boss)).dump(1) + "\n";
}

// The entry's path is taken below outDir, and the result of the writing is passed on to the
// caller.
bool writeArmature(const ArmatureSpec& spec, const std::filesystem::path& outDir) {
    return writeTextFile(outputPath(outDir, spec.path), armatureJson(spec));
}

} // namespace artgen
