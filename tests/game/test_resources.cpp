// Every resource the game refers to exists in the generated res/ or the source res/: names in the code,
// in the layouts, in the design tables through their texture fields, the frame series the game builds at
// run time, the armatures' bones and displays, and the particle files' textures. A failure names the
// resource and where it is used.
#include "support/ResourceScan.h"

#include "app/tables/datas/EBullets.h"
#include "app/tables/datas/ELasers.h"
#include "app/tables/datas/ETextures.h"
#include "app/tables/datas/Enemys.h"
#include "app/tables/datas/GameList.h"
#include "app/tables/datas/PBullets.h"
#include "app/tables/datas/PEquip.h"
#include "app/tables/datas/PLasers.h"
#include "app/tables/datas/TurretTable.h"
#include "configofgame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using restest::Reference;
using restest::ResourceIndex;

namespace {

// Root of the source tree. Its src/ and res/ are scanned for names, and the scanners take it as
// the base of the places they report, such as "code.cpp:3" in the fixture test below.
const fs::path SOURCE = HALVORINTH_SOURCE_DIR;
// Root of the generated resources. It serves to look names up; the layouts scanned for references
// are those under SOURCE.
const fs::path GEN = HALVORINTH_GEN_DIR;

// Names in the code that no resource folder can hold, each with the reason.
const std::map<std::string, std::string> ALLOWED = {
    {"UserDefault.json", "the settings file the game writes into its save folder at run time"},
    {"res/player/bullets/", "the image files of \"yy_\" bullet textures; no weapon row names one yet"},
};

// Layouts of GAME_UI whose screens are not written yet. Each is printed on every run, and the test fails
// once the file exists, so that an entry is taken out as soon as its layout lands.
const std::set<std::string> LAYOUTS_NOT_YET_WRITTEN = {
    "res/ui/buynow_dialog_ui.json",
};

// The index is built at the first call and shared by the tests after it, so both folders must be
// complete before the first test asks for a name.
const ResourceIndex& index() {
    static const ResourceIndex idx({GEN, SOURCE});
    return idx;
}

// Gives one line per miss, for example "  #gone.png  (reason)  used at code.cpp:3", so a single
// failed expectation shows the whole list.
std::string report(const std::vector<std::pair<Reference, std::string>>& misses) {
    std::string out;
    for (const auto& [ref, why] : misses)
        out += "  " + ref.name + "  (" + why + ")  used at " + ref.where + "\n";
    return out;
}

// Keeps the references that do not resolve, each with its reason. An empty answer from
// checkReference means the name was found.
std::vector<std::pair<Reference, std::string>> unknown(const std::vector<Reference>& refs) {
    std::vector<std::pair<Reference, std::string>> misses;
    for (const auto& r : refs) {
        // The match is on the whole name: the entry "res/player/bullets/" excuses that bare folder
        // prefix as it stands in the code, while a full path to an image below it is still
        // checked.
        if (ALLOWED.count(r.name)) continue;
        const std::string why = restest::checkReference(index(), r);
        if (!why.empty()) misses.emplace_back(r, why);
    }
    return misses;
}

// What the game's own code and layout files name.
std::vector<Reference> codeAndLayoutReferences() {
    std::vector<Reference> refs;
    // This iterator throws when src/ does not exist, which fails the test; the res/ folder below
    // is optional and is therefore tested for first.
    for (const auto& e : fs::recursive_directory_iterator(SOURCE / "src")) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            auto found = restest::scanSource(e.path(), SOURCE);
            refs.insert(refs.end(), found.begin(), found.end());
        }
    }
    if (fs::is_directory(SOURCE / "res"))
        for (const auto& e : fs::recursive_directory_iterator(SOURCE / "res"))
            if (e.is_regular_file() && e.path().extension() == ".json") {
                auto found = restest::scanJson(e.path(), SOURCE);
                refs.insert(refs.end(), found.begin(), found.end());
            }
    return refs;
}

// Builds the place shown for a table miss: "PLasers", 2 and "texture" give "table PLasers row 2
// texture".
std::string rowWhere(const char* table, int id, const char* field) {
    return std::string("table ") + table + " row " + std::to_string(id) + " " + field;
}

// A bullet's picture by the firing code's rule: animated frames, a "yy_" image file, or one frame.
void bulletPictures(const char* table, int id, const BulletType& b, std::vector<Reference>& refs) {
    const std::string where = rowWhere(table, id, "bulletType.texture");
    // A set quantity wins even over a "yy_" name. Texture "b" with quantity 3 asks for the frames
    // #b_1.png, #b_2.png and #b_3.png; a quantity of 0 also takes this branch and asks for
    // nothing.
    if (b.quantity) {
        for (int k = 1; k <= *b.quantity; ++k)
            refs.push_back({"#" + b.texture + "_" + std::to_string(k) + ".png", where});
    } else if (b.texture.find("yy_") != std::string::npos) {
        refs.push_back({"res/player/bullets/" + b.texture + ".png", where});
    } else {
        refs.push_back({"#" + b.texture + ".png", where});
    }
}

// What the design tables name through their fields, resolved the way the battle resolves them.
std::vector<Reference> tableReferences() {
    std::vector<Reference> refs;
    for (const auto& [id, row] : PBullets)
        bulletPictures("PBullets", id, row.bulletType, refs);
    for (const auto& [id, row] : EBullets)
        bulletPictures("EBullets", id, row.bulletType, refs);
    for (const auto& [id, row] : ETextures) {
        // The number is read after dropping the first character, so "e7" gives 7 and the file
        // res/enemy/newplane/7.png, while "e12" gives 12 and the frame #e12.png with its letter
        // kept. A texture without digits after its first character makes stoi throw and the test
        // fail.
        const int n = std::stoi(row.texture.substr(1));
        const std::string where = rowWhere("ETextures", id, "texture");
        refs.push_back(
            {n < 12 ? "res/enemy/newplane/" + std::to_string(n) + ".png" : "#" + row.texture + ".png",
             where});
    }
    for (const auto& [id, row] : Enemys) {
        refs.push_back({"res/enemy/hpBar/hpBar" + std::to_string(row.hpBar) + ".png", rowWhere("Enemys", id, "hpBar")});
        // A texture id is a link to a row of ETextures. A link to no row is passed on as a name in
        // parentheses, so that it goes through the same check and report as a missing picture.
        if (row.textureid && !ETextures.count(*row.textureid))
            refs.push_back(
                {"(texture id " + std::to_string(*row.textureid) + ")", rowWhere("Enemys", id, "textureid")});
    }
    for (const auto& [id, row] : PLasers) {
        const std::string where = rowWhere("PLasers", id, "texture");
        for (int k = 1; k <= row.quantity; ++k)
            refs.push_back({"res/player/laser/" + row.texture + "_" + std::to_string(k) + ".jpg", where});
        // Textures "l1", "l2" and "l3" also have two hit pictures each: "l2" adds hit2_1.png and
        // hit2_2.png. Other textures add none.
        for (int k = 1; k <= 3; ++k)
            if (row.texture == "l" + std::to_string(k))
                for (int f = 1; f <= 2; ++f)
                    refs.push_back(
                        {"res/player/laser/hit" + std::to_string(k) + "_" + std::to_string(f) + ".png",
                         where});
    }
    // Enemy lasers are frames of a sheet, unlike the player's .jpg files. The six "_yb_" frames
    // are required whatever the row's quantity is.
    for (const auto& [id, row] : ELasers) {
        const std::string where = rowWhere("ELasers", id, "texture");
        for (int k = 1; k <= row.quantity; ++k)
            refs.push_back({"#" + row.texture + "_" + std::to_string(k) + ".png", where});
        for (int k = 1; k <= 6; ++k)
            refs.push_back({"#" + row.texture + "_yb_" + std::to_string(k) + ".png", where});
    }
    // Rows that are neither a body nor a wingman add no reference here.
    for (const auto& [id, row] : PEquip) {
        const std::string t = std::to_string(row.type);
        if (row.kind == KIND_BODY) {
            const std::string where = rowWhere("PEquip", id, "type (body series)");
            refs.push_back({"res/player/plane" + t + ".png", where});
            refs.push_back({"res/player/gunpoints/" + t + ".png", where});
            const int shield = std::min(row.type, 3); // series 1, 2, 3, 4 wear shields 1, 2, 3, 3
            for (int i = 1; i <= 8; ++i)
                refs.push_back({"#pt" + std::to_string(shield) + "_" + std::to_string(i) + ".png", where});
            // This picture goes by the row's quality, not its type, so it carries its own place
            // for the report.
            refs.push_back({"res/player/bottom/p_bottom" + std::to_string(row.quality) + ".png",
                            rowWhere("PEquip", id, "quality")});
        }
        if (row.kind == KIND_WINGMAN)
            refs.push_back(
                {"res/player/wings/" + t + ".png", rowWhere("PEquip", id, "type (wingman series)")});
    }
    for (const auto& [level, waves] : GameList) {
        const std::string where = "table GameList level " + std::to_string(level) + " sceneID";
        const std::string s = std::to_string(waves.sceneID);
        refs.push_back({"res/scenes/bg" + s + ".jpg", where});
        refs.push_back({"res/scenes/fg" + s + ".plist", where});
        // A boss value of 0 means the level has none and no armature is asked for; otherwise the
        // file is numbered by bossNumberOf, not by the value itself.
        if (const int boss = bossOfLevel(level))
            refs.push_back({"res/boss/b" + std::to_string(bossNumberOf(boss)) + ".json",
                            "table GameList level " + std::to_string(level) + " boss"});
    }
    return refs;
}

// One run of frames named prefix, number, suffix, with last included. The star row, 3 to 39 by 4,
// gives 3, 7, 11 and so on to 39, ten frames. Numbers are not padded: "CE_000" with 9 gives
// CE_0009, and a 10 would give CE_00010. The step must be above 0 or the loop over the series
// would not end.
struct Series {
    const char* prefix;
    int first, last, step;
    const char* suffix;
    const char* where;
};

// Frame names the game puts together from a fixed start and a number.
const Series SERIES[] = {
    {"burn", 1, 6, 1, ".png", "explosion animation \"burn\" (loading screen)"},
    {"hit", 1, 5, 1, ".png", "bullet hit animation \"hit\" (loading screen)"},
    {"bb2_", 1, 21, 1, ".png", "bomb flash animation \"bb2\" (loading screen)"},
    {"green", 1, 6, 1, ".png", "pickup R_STAR1"},
    {"blue", 1, 6, 1, ".png", "pickup R_STAR2"},
    {"purple", 1, 6, 1, ".png", "pickup R_STAR3"},
    {"upgrade20", 1, 4, 1, ".png", "pickup R_WEAPON_UP1"},
    {"upgrade30", 1, 4, 1, ".png", "pickup R_WEAPON_UP2"},
    {"protect", 1, 4, 1, ".png", "pickup R_PROTECT"},
    {"hp", 1, 4, 1, ".png", "pickup R_HP_UP"},
    {"pot_", 1, 2, 1, ".png", "the plane's engine spark \"pot\""},
    {"num", 1, 3, 1, ".png", "the revive countdown"},
    {"item_select", 1, 15, 1, ".png", "the world map's current-level glow"},
    {"fireBall (", 1, 10, 1, ").png", "the world map's fireball decor"},
    {"star", 3, 39, 4, ".png", "the world map's twinkling star decor"},
    {"CE_000", 1, 9, 1, ".png", "the strengthen and advance effect \"Animation1\""},
    {"lottery_ui_wormhole", 1, 10, 1, ".png", "the lottery's wormhole"},
};

// The leading "#" marks a frame of a sheet rather than a file, so "fireBall (" with 1 and ").png"
// becomes "#fireBall (1).png".
std::vector<Reference> seriesReferences() {
    std::vector<Reference> refs;
    for (const auto& s : SERIES)
        for (int n = s.first; n <= s.last; n += s.step)
            refs.push_back({std::string("#") + s.prefix + std::to_string(n) + s.suffix, s.where});
    return refs;
}

// Parsing runs with exceptions off, so broken text gives a discarded value. A file that cannot be
// opened reads as empty text and ends the same way; callers must test is_discarded before using
// the result.
nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

// Problems are gathered as text instead of failing on the spot, so that one run names every fault
// of an armature. When the file itself cannot be used, displays stays empty.
struct ArmatureBones {
    std::map<std::string, int> displays; // bone -> number of displays
    std::vector<std::string> problems;
};

// Bones of an armature file, and which of its displays and its atlas are missing.
ArmatureBones readArmature(const std::string& gamePath) {
    ArmatureBones out;
    const fs::path file = index().locate(gamePath);
    if (file.empty()) {
        out.problems.push_back(gamePath + ": no such file");
        return out;
    }
    const auto j = readJson(file);
    if (j.is_discarded() || !j.contains("bones")) {
        out.problems.push_back(gamePath + ": not an armature file");
        return out;
    }
    std::set<std::string> atlasFrames;
    if (j.contains("atlas")) {
        // The atlas is named relative to the armature's own folder: "b1.plist" in res/boss/b1.json
        // means res/boss/b1.plist.
        const std::string atlas =
            fs::path(gamePath).parent_path().generic_string() + "/" + j["atlas"].get<std::string>();
        // The frames show here that the atlas was found and is not empty; the displays below are
        // looked up in the whole index.
        atlasFrames = index().framesOf(atlas);
        if (atlasFrames.empty())
            out.problems.push_back(gamePath + ": atlas " + atlas + " is missing or empty");
    }
    for (const auto& bone : j["bones"]) {
        const std::string name = bone.value("name", "");
        int count = 0;
        for (const auto& d : bone.value("displays", nlohmann::json::array())) {
            // A display counts even when its picture is missing, so that fault is reported once as
            // a missing picture and not again as a bone with too few displays.
            ++count;
            const std::string shown = d.get<std::string>();
            if (!index().hasFrame(shown) && !index().hasFile(shown))
                out.problems.push_back(gamePath + ": bone " + name + " shows \"" + shown +
                                       "\", which is no frame or file");
        }
        // A bone without displays is still entered, with 0, because a hidden bone needs only to
        // exist.
        out.displays[name] = count;
    }
    return out;
}

TEST(Resources, EveryNameInTheCodeAndLayoutsExists) {
    const auto refs = codeAndLayoutReferences();
    // A scan that found nothing would let the test pass without checking anything.
    ASSERT_FALSE(refs.empty());
    std::vector<std::pair<Reference, std::string>> misses;
    // Pending layouts are printed and set aside; the other misses are moved out of the temporary
    // list, which lives until the loop ends.
    for (auto& miss : unknown(refs)) {
        if (LAYOUTS_NOT_YET_WRITTEN.count(miss.first.name)) {
            std::printf("pending layout (its screen is not written yet): %s, used at %s\n",
                        miss.first.name.c_str(), miss.first.where.c_str());
            continue;
        }
        misses.push_back(std::move(miss));
    }
    EXPECT_TRUE(misses.empty()) << misses.size() << " unknown resource name(s):\n" << report(misses);
    for (const auto& layout : LAYOUTS_NOT_YET_WRITTEN)
        EXPECT_FALSE(index().hasFile(layout))
            << layout << " exists now: take it out of LAYOUTS_NOT_YET_WRITTEN";
}

TEST(Resources, EveryPictureTheTablesNameExists) {
    const auto misses = unknown(tableReferences());
    EXPECT_TRUE(misses.empty()) << misses.size() << " unknown resource name(s):\n" << report(misses);
}

TEST(Resources, EveryFrameOfTheRunTimeSeriesExists) {
    const auto misses = unknown(seriesReferences());
    EXPECT_TRUE(misses.empty()) << misses.size() << " unknown resource name(s):\n" << report(misses);
}

TEST(Resources, EveryFrameListHasItsTexture) {
    int lists = 0;
    // A .plist may also be something other than a frame list, such as a particle file; those
    // without frames are skipped.
    for (const auto& f : index().files())
        if (fs::path(f).extension() == ".plist" && !index().framesOf(f).empty()) {
            ++lists;
            // Cuts the six characters of ".plist": "res/anim/fx.plist" becomes "res/anim/fx.png".
            const std::string png = f.substr(0, f.size() - 6) + ".png";
            EXPECT_TRUE(index().hasFile(png)) << f << " has no texture " << png;
        }
    // Guards against passing because no frame list was found at all.
    EXPECT_GT(lists, 0);
}

TEST(Resources, ArmaturesHoldTheBonesAndDisplaysTheGameUses) {
    // The loading armature is checked for its own displays and atlas; the boss armatures are also
    // compared with the turret slots of both phases.
    const auto loading = readArmature("res/animation/loading.json");
    EXPECT_TRUE(loading.problems.empty()) << ::testing::PrintToString(loading.problems);
    for (int x = 1; x <= BOSS_COUNT; ++x) {
        const std::string path = "res/boss/b" + std::to_string(x) + ".json";
        const auto bones = readArmature(path);
        EXPECT_TRUE(bones.problems.empty()) << ::testing::PrintToString(bones.problems);
        for (int phase = 1; phase <= 2; ++phase)
            for (const auto& slot : turretSlotsOf(x, phase)) {
                EXPECT_TRUE(bones.displays.count(slot.name)) << path << ": no turret bone " << slot.name;
                for (const auto& hidden : slot.hits)
                    EXPECT_TRUE(bones.displays.count(hidden))
                        << path << ": no bone " << hidden << " (hidden with " << slot.name << ")";
                // A bone switched when its turret falls needs its "destroyed" look as display 1.
                for (const auto& changed : slot.changes) {
                    // Display numbers start at 0, so display 1 exists from a count of 2 on. The
                    // iterator is compared with end() before its count is read.
                    auto it = bones.displays.find(changed);
                    EXPECT_TRUE(it != bones.displays.end() && it->second >= 2)
                        << path << ": bone " << changed << " (switched with " << slot.name
                        << ") needs two displays";
                }
            }
    }
}

TEST(Resources, ParticleFilesShowExistingTextures) {
    const std::vector<std::string> systems = {"res/cui/newui/tip.plist"};
    for (const auto& path : systems) {
        const fs::path file = index().locate(path);
        ASSERT_FALSE(file.empty()) << path << ": no such file (used by the home screen's task button)";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(file.c_str())) << path;
        std::string texture;
        const auto dict = doc.child("plist").child("dict");
        // In a plist the value follows its key as the next sibling, so the loop steps from key to
        // key and reads the node after the matching one.
        for (auto k = dict.child("key"); k; k = k.next_sibling("key"))
            if (std::string(k.text().get()) == "textureFileName") texture = k.next_sibling().text().get();
        // The texture may be named relative to the particle file's folder. With an empty name this
        // would be just the folder, which is why emptiness is tested first below.
        const std::string beside = fs::path(path).parent_path().generic_string() + "/" + texture;
        EXPECT_TRUE(!texture.empty() &&
                    (index().hasFrame(texture) || index().hasFile(beside) || index().hasFile(texture)))
            << path << ": texture \"" << texture << "\" is no frame or file";
    }
}

// The scanner itself: a fixture folder with a source file and a layout that name good and bad resources.
class ResourceScanFixture : public ::testing::Test {
  protected:
    // Named after the running test, which is already known when the fixture object is made, so
    // tests of this fixture do not share a folder.
    fs::path dir = fs::temp_directory_path() /
                   ("resscan_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // Clears what an interrupted run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir / "res/ui");
        fs::create_directories(dir / "res/anim");
        // The sheet holds the single frame spark1.png, so "#spark1.png" is the good frame name and
        // "#gone.png" and "#spark9.png" are bad ones. Each stream is a temporary that closes at
        // the end of its statement, so the file is complete before the index reads it.
        std::ofstream(dir / "res/anim/fx.plist")
            << "<plist><dict><key>frames</key><dict><key>spark1.png</key><dict/></dict></dict></plist>";
        std::ofstream(dir / "res/anim/fx.png") << "x";
        std::ofstream(dir / "res/ui/panel.json")
            << R"({"root": {"image": "#spark1.png", "children": [{"image": "#gone.png"}]}})";
        std::ofstream(dir / "code.cpp")
            << "// \"#commented.png\" is not a use\n"
               "auto a = \"#spark1.png\"; char q = '\"';\n"
               "auto b = \"res/anim/fx.plist\", c = \"res/anim/missing.plist\";\n"
               "auto d = std::string(\"res/anim/fx\") + \"_1.png\"; /* \"#x.png\" */\n"
               "auto e = \"res/ui/panel\"; auto f = \"#spark9.png\";\n";
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ResourceScanFixture, ReportsEachUnknownNameWithWhereItIsUsed) {
    // The fixture has its own index, since the shared one covers the game's real folders.
    const ResourceIndex idx({dir});
    auto refs = restest::scanSource(dir / "code.cpp", dir);
    const auto layout = restest::scanJson(dir / "res/ui/panel.json", dir);
    refs.insert(refs.end(), layout.begin(), layout.end());
    std::map<std::string, std::string> bad; // name -> where
    // Holds every name the scanners returned, good or bad, so that the comment checks test the
    // scanner itself and not the lookup.
    std::vector<std::string> seen;
    for (const auto& r : refs) {
        seen.push_back(r.name);
        if (!restest::checkReference(idx, r).empty()) bad[r.name] = r.where;
    }
    // Comments are not uses; the quote in a character literal does not open a string.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "#commented.png"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "#x.png"), 0);
    const std::map<std::string, std::string> expected = {
        {"res/anim/missing.plist", "code.cpp:3"},
        {"#spark9.png", "code.cpp:5"},
        {"#gone.png", "res/ui/panel.json /root/children/0/image"},
    };
    EXPECT_EQ(bad, expected);
}

} // namespace
