// Checks what artgen writes: frame lists that fit their textures, fonts inside their pages, playable
// sounds, the frames the game asks for by name, identical bytes on every run, and clear command-line errors.
#include "Biquad.h"
#include "Wave.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/datas/PSkills.h"
#include "app/tables/datas/PropConf.h"
#include "configofgame.h"
#include "engine/ArmatureData.h"
#include "engine/BitmapFont.h"
#include "engine/ParticleSystem.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using pcm::readWave;
using pcm::Wave;

const std::string ARTGEN = std::string(HALVORINTH_GEN_DIR) + "/tools/artgen/artgen";

// Runs the tool through the shell with its output thrown away. The arguments go in as they are, so
// callers quote their own paths. The result is the shell's exit code, or -1 when the shell did not
// end by exiting.
int runArtgen(const std::string& args) {
    const std::string cmd = "'" + ARTGEN + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the bytes as they are on disk. A missing file reads as an empty string, so
// callers check the size or contents before they index into it.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Size {
    int w = 0, h = 0;
};

// Width and height from a PNG's header, or 0 × 0 when the file is not a PNG.
Size pngSize(const fs::path& p) {
    const std::string b = readFile(p);
    // A PNG opens with an 8-byte signature, then a 4-byte chunk length and the name IHDR at byte
    // 12. Width and height follow at 16 and 20, so 24 bytes are enough.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return {};
    // Big-endian. The casts matter: a plain char of 0x80 or more may be negative and would spread
    // its sign over the higher bytes. The bytes 00 00 02 80 give 2 × 256 + 128 = 640.
    auto be32 = [&](size_t o) {
        return int((unsigned char)b[o] << 24 | (unsigned char)b[o + 1] << 16 | (unsigned char)b[o + 2] << 8 |
                   (unsigned char)b[o + 3]);
    };
    return {be32(16), be32(20)};
}

struct Rect {
    int x, y, w, h;
};

// Right and bottom edges are exclusive, so neighbours that merely touch do not overlap: x 0 with
// width 10 against x 10 fails the test 10 < 10.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The value node that follows <key>name</key> in a property-list dict.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // Keys and values are siblings in turn, so the value is whatever node follows the key. A name
    // that is not found gives an empty node, whose text is empty too; lookups can be chained
    // without checks and the failure shows up when the text is parsed.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == name) return k.next_sibling();
    return {};
}

// One parsed atlas list. Faults are gathered as text in `problems` instead of being asserted while
// parsing, because gtest's ASSERT macros work only in functions that return void.
struct FrameList {
    std::map<std::string, Rect> frames;
    std::map<std::string, Size> sourceSizes; // the picture before trimming
    std::string texture;
    Size size;
    std::vector<std::string> problems;
};

FrameList readFrameList(const fs::path& plist) {
    FrameList out;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) {
        out.problems.push_back("not XML");
        return out;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node meta = dictValue(root, "metadata");
    out.texture = dictValue(meta, "textureFileName").text().get();
    // sscanf returns how many numbers it filled, so anything other than 2 means the text did not
    // have the form {w,h}.
    if (std::sscanf(dictValue(meta, "size").text().get(), "{%d,%d}", &out.size.w, &out.size.h) != 2)
        out.problems.push_back("metadata size unreadable");
    if (dictValue(meta, "format").text().as_int() != 2) out.problems.push_back("format is not 2");
    const pugi::xml_node frames = dictValue(root, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        const std::string name = k.text().get();
        const pugi::xml_node f = k.next_sibling("dict");
        Rect r{};
        // A frame whose rectangle cannot be read is still entered below, with zeros for the
        // numbers not reached, so later checks see it under its name.
        if (std::sscanf(dictValue(f, "frame").text().get(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4)
            out.problems.push_back(name + ": frame rect unreadable");
        Size source{};
        if (std::sscanf(dictValue(f, "sourceSize").text().get(), "{%d,%d}", &source.w, &source.h) != 2)
            out.problems.push_back(name + ": source size unreadable");
        out.sourceSizes[name] = source;
        // A property list writes a boolean as an empty element, so the element's name is compared
        // and not its text. A missing key has an empty name and is reported as well.
        if (std::string(dictValue(f, "rotated").name()) != "false")
            out.problems.push_back(name + ": rotated");
        // emplace keeps the first rectangle of a repeated name and reports the second through its
        // false result, whereas `sourceSizes` above takes the later one.
        if (!out.frames.emplace(name, r).second) out.problems.push_back(name + ": listed twice");
    }
    return out;
}

// Directory iteration has no fixed order; sorting makes the lists comparable and the order of
// checks repeatable.
std::vector<fs::path> filesWithExtension(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Particle files are property lists too, but of particle-designer keys rather than frames.
bool isParticleFile(const fs::path& plist) {
    // A text search is enough to tell the two kinds apart, without parsing the XML twice.
    return readFile(plist).find("<key>particleLifespan</key>") != std::string::npos;
}

std::vector<fs::path> frameLists(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& p : filesWithExtension(dir, ".plist"))
        if (!isParticleFile(p)) out.push_back(p);
    return out;
}

// The cases read what the build itself drew into its res/ folder (CTest runs each case in a process of
// its own: a fresh artgen run per case would cost a whole art run each). Only the determinism case draws
// again, and compares with it.
const fs::path BUILD_OUTPUT = fs::path(HALVORINTH_GEN_DIR);
// Written into the build's res/ beside artgen's files: the build's stamp, and the hand-written layouts.
const fs::path SOURCE_RES = fs::path(HALVORINTH_SOURCE_DIR) / "res";
const char* const STAMP = "res/.artgen-stamp";

// A fatal failure in SetUp makes gtest skip the test body, so without the build's stamp a case
// stops with one clear message and not with a row of missing files.
class ArtgenOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(BUILD_OUTPUT / STAMP)) << "the build has not drawn the art";
    }
    static fs::path res() { return BUILD_OUTPUT / "res"; }
};

// Paths are relative to the root and keep their leading res/, so the lists of two different output
// folders can be compared directly.
std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(root / "res"))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root));
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(ArtgenOutput, TwoRunsWriteTheSameFilesByteForByte) {
    // The process id keeps test processes running side by side out of each other's folder. Ids are
    // reused, so a folder left by an earlier run is removed first.
    const fs::path again = fs::temp_directory_path() / ("artgen_again_" + std::to_string(::getpid()));
    fs::remove_all(again);
    ASSERT_EQ(runArtgen("--out '" + again.string() + "'"), 0);
    std::vector<fs::path> drawn;
    // Only what artgen drew may remain in the list: the stamp and each file that also exists in
    // the source tree's res/ are left out. For res/a/b.json the lookup is a/b.json under the
    // source folder.
    for (const auto& rel : filesUnder(BUILD_OUTPUT))
        if (rel != STAMP && !fs::exists(SOURCE_RES / fs::relative(rel, "res"))) drawn.push_back(rel);
    const std::vector<fs::path> redrawn = filesUnder(again);
    ASSERT_FALSE(redrawn.empty());
    // The loop below walks the redrawn files only, so a file that exists in the build alone is
    // caught by this comparison of the lists.
    EXPECT_EQ(redrawn, drawn);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files; the path
    // is enough to find it.
    for (const auto& rel : redrawn)
        EXPECT_TRUE(readFile(again / rel) == readFile(BUILD_OUTPUT / rel)) << rel;
    fs::remove_all(again);
}

TEST_F(ArtgenOutput, EveryFrameListFitsItsTextureWithoutOverlaps) {
    const auto plists = frameLists(res());
    ASSERT_FALSE(plists.empty());
    for (const auto& plist : plists) {
        SCOPED_TRACE(plist.string());
        const FrameList list = readFrameList(plist);
        // The message is evaluated only when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(list.problems.empty()) << list.problems.front();
        ASSERT_FALSE(list.frames.empty());
        // The texture is the same path ending in .png, and its real size is the one the list states.
        fs::path texture = plist;
        texture.replace_extension(".png");
        EXPECT_EQ(list.texture, texture.filename().string());
        // Read from the picture's own header, so the size stated in the list is compared with the
        // file and not with itself. A missing texture gives 0 × 0.
        const Size real = pngSize(texture);
        EXPECT_EQ(real.w, list.size.w);
        EXPECT_EQ(real.h, list.size.h);
        EXPECT_EQ(real.w % 4, 0);
        EXPECT_EQ(real.h % 4, 0);
        EXPECT_LE(real.w, 2048);
        EXPECT_LE(real.h, 2048);
        std::vector<std::pair<std::string, Rect>> rects(list.frames.begin(), list.frames.end());
        for (size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i].second;
            // A frame may end exactly on the texture's edge, as x + w is the first column after
            // it. Empty frames fail here, which also matters for the overlap test: it assumes
            // positive sizes.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= real.w &&
                        r.y + r.h <= real.h)
                << rects[i].first << " lies outside the texture";
            // Starting at i + 1 compares each pair once and keeps a frame from being tested
            // against itself.
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(overlaps(r, rects[j].second))
                    << rects[i].first << " overlaps " << rects[j].first;
        }
    }
}

TEST_F(ArtgenOutput, TheFramesTheGameAsksForByNameExistWithTheirSizes) {
    std::map<std::string, FrameList> lists;
    // Each list is parsed the first time it is asked for and then kept in `lists`. The returned
    // pointer stays valid while more lists are added, because a std::map does not move its
    // elements. A list that cannot be read has no frames, so the answer is null as for a missing
    // name.
    auto frame = [&](const std::string& plist, const std::string& name) -> const Rect* {
        auto it = lists.find(plist);
        if (it == lists.end()) it = lists.emplace(plist, readFrameList(res().parent_path() / plist)).first;
        const auto f = it->second.frames.find(name);
        return f == it->second.frames.end() ? nullptr : &f->second;
    };
    // The atlases the splash and home scene preload, and frames the screens name.
    const struct {
        const char* plist;
        const char* frame;
        int w, h; // 0: any size
    } CASES[] = {
        {"res/animation/TouchEffect.plist", "TE_0001.png", 0, 0},
        {"res/animation/TouchEffect.plist", "TE_0007.png", 0, 0},
        {"res/player/bullet.plist", "z203.png", 0, 0},
        {"res/player/bullet.plist", "zb203.png", 0, 0},
        {"res/player/bullet.plist", "z401_3.png", 0, 0},
        {"res/player/bullet.plist", "jt45.png", 0, 0},
        {"res/prop/prop.plist", "anniu.png", 0, 0},
        {"res/prop/prop.plist", "dazhao.png", 0, 0},
        {"res/prop/prop.plist", "hudunanniu_1.png", 0, 0},
        {"res/guide/guideRes.plist", "guide_yingDaoRect.png", 10, 10},
        {"res/guide/guideRes.plist", "guide_yindaoicon2.png", 90, 70},
        {"res/guide/guideRes.plist", "guide_yindaoicon1.png", 0, 0},
        {"res/guide/guideRes.plist", "guide_gongyongtishixiao.png", 556, 0},
        {"res/guide/guideRes.plist", "hongsequan.png", 0, 0},
        {"res/cui/newui/tongyong.plist", "wupinxinxitongyong.png", 619, 179},
        {"res/cui/newui/tongyong.plist", "xuanzhon.png", 0, 0},
        {"res/cui/newui/tongyong.plist", "xuanzhondi.png", 0, 0},
        {"res/cui/newui/tongyong.plist", "xuanzekuang1.png", 142, 144},
        {"res/cui/newui/tongyong.plist", "xiaoxingxing.png", 0, 0},
        {"res/cui/newui/zhujiemian.plist", "shengyintubiaolan.png", 0, 0},
        {"res/cui/newui/zhujiemian.plist", "shengyintubiaohong.png", 0, 0},
        {"res/cui/newui/zhujiemian.plist", "weijihuoguanka da.png", 0, 0},
        {"res/cui/newui/qitauijiemian.plist", "zhuuiclick.png", 0, 0},
        {"res/cui/newui/qitatishi.plist", "tip_dialog_bg.png", 0, 0},
        {"res/animation/ui_animate.plist", "ui_loading_1.png", 0, 0},
        {"res/cui/newui/zhuye1/NewUi0.plist", "home_slot_body.png", 0, 0},
        {"res/cui/newui/zhuye1/AirUi0.plist", "air_slot_body.png", 0, 0},
    };
    for (const auto& c : CASES) {
        const Rect* r = frame(c.plist, c.frame);
        ASSERT_NE(r, nullptr) << c.frame << " missing from " << c.plist;
        // Width and height are judged separately, so a row can fix one alone: the 556-wide frame
        // may have any height.
        if (c.w) {
            EXPECT_EQ(r->w, c.w) << c.frame;
        }
        if (c.h) {
            EXPECT_EQ(r->h, c.h) << c.frame;
        }
    }
    // Every frame the icon tables name is drawn, quality frames at 142 × 144.
    std::vector<const char*> icons;
    // A generic lambda, so tables of different types can be passed as long as they have a `frames`
    // range.
    auto add = [&](const auto& table) {
        icons.insert(icons.end(), table.frames.begin(), table.frames.end());
    };
    add(EQUIMENT_PLANE_IMG);
    add(EQUIMENT_WEAPON_IMG);
    add(EQUIMENT_WINGMAN_IMG);
    add(EQUIMENT_ARMOR_IMG);
    add(PROPS_MATERIAL_IMG);
    add(PROPS_RESOUCE_IMG);
    for (const char* name : icons)
        EXPECT_NE(frame("res/prop/prop.plist", name), nullptr) << name;
    // The pointer is used right after the check, so a missing frame has to end the test here; the
    // icon loop above can go on to the next name.
    for (const char* name : N_EQUIMENT_QUARITY_IMG.frames) {
        const Rect* r = frame("res/prop/prop.plist", name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->w, 142);
        EXPECT_EQ(r->h, 144);
    }
}

TEST_F(ArtgenOutput, SingleImagesHaveTheirFormatAndSize) {
    const struct {
        const char* path;
        int w, h;
    } CASES[] = {
        {"res/bg/splashBG2.jpg", 640, 1140},
        {"res/bg/bgUI.jpg", 640, 1140},
        {"res/bg/splashTitle.png", 560, 260},
        {"res/bg/splashStart.png", 360, 70},
        {"res/cui/newui/gongyongtishixiao.png", 101, 91},
        {"res/guide/npc.png", 260, 320},
        {"res/jinbi.png", 120, 110},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.path);
        const fs::path p = BUILD_OUTPUT / c.path;
        const std::string bytes = readFile(p);
        // An absent file reads as zero bytes and stops here, before decoding.
        ASSERT_GE(bytes.size(), 4u);
        if (p.extension() == ".jpg") {
            EXPECT_EQ(bytes.compare(0, 2, "\xFF\xD8"), 0) << "not a JPEG";
        }
        // The picture is decoded in full, so damaged image data fails too, and one path gives the
        // size for both JPEG and PNG.
        SDL_Surface* s = IMG_Load(p.c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w, c.w);
        EXPECT_EQ(s->h, c.h);
        SDL_FreeSurface(s);
    }
}

TEST_F(ArtgenOutput, FontsListPrintableAsciiInsideTheirPage) {
    for (const char* fnt : {"res/fonts/shishang.fnt", "res/fonts/ss.fnt", "res/fonts/font1.fnt",
                            "res/cui/newui/font2.fnt", "res/guide/guidefont.fnt", "res/fonts/card.fnt"}) {
        SCOPED_TRACE(fnt);
        std::istringstream in(readFile(BUILD_OUTPUT / fnt));
        ASSERT_TRUE(in.good());
        std::string line, pageFile;
        // The count starts at -1 so that a file without a "chars" line cannot match an empty set
        // of ids. An unreadable font fails on this and on the line height of 0.
        int scaleW = 0, scaleH = 0, lineHeight = 0, count = -1;
        std::set<int> ids;
        bool inside = true;
        while (std::getline(in, line)) {
            // The keywords are matched with their trailing space, which tells "chars count=" from
            // a "char" line. The "common" line has to come before the glyphs, since their bounds
            // are checked against its page size.
            if (line.starts_with("common ")) {
                std::sscanf(line.c_str(), "common lineHeight=%d base=%*d scaleW=%d scaleH=%d", &lineHeight,
                            &scaleW, &scaleH);
            } else if (line.starts_with("page ")) {
                // The 6 is the length of file=" and the name runs to the last quote. In page id=0
                // file="a.png" the key starts at 10 and the last quote is at 21, so 21 - 10 - 6 =
                // 5 characters are taken.
                const auto q = line.find("file=\"");
                pageFile = line.substr(q + 6, line.rfind('"') - q - 6);
            } else if (line.starts_with("chars ")) {
                std::sscanf(line.c_str(), "chars count=%d", &count);
            } else if (line.starts_with("char ")) {
                int id, x, y, w, h, xo, yo, xa;
                // All eight numbers must be read; with fewer, some of these variables would be
                // used without a value.
                ASSERT_EQ(
                    std::sscanf(line.c_str(),
                                "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d",
                                &id, &x, &y, &w, &h, &xo, &yo, &xa),
                    8)
                    << line;
                ids.insert(id);
                // Folded into one flag, so a bad glyph fails the font once after the loop. An
                // advance of zero counts as bad too, as the next letter would be drawn on top.
                inside = inside && x >= 0 && y >= 0 && x + w <= scaleW && y + h <= scaleH && xa > 0;
                // A space has nothing to draw and may have an empty box.
                if (id != ' ') {
                    EXPECT_GT(w * h, 0) << "glyph " << id << " is empty";
                }
            }
        }
        EXPECT_GT(lineHeight, 0);
        EXPECT_TRUE(inside);
        // The set holds distinct ids, so a character listed twice makes the stated count too
        // large.
        EXPECT_EQ(count, int(ids.size()));
        for (int c = 32; c <= 126; ++c)
            EXPECT_TRUE(ids.count(c)) << "missing char " << c;
        // The page name is relative to the font's own folder. Its real size must equal the stated
        // scale, because the glyph rectangles were checked against the stated one.
        const Size page = pngSize((BUILD_OUTPUT / fnt).parent_path() / pageFile);
        EXPECT_EQ(page.w, scaleW);
        EXPECT_EQ(page.h, scaleH);
    }
}

// The code points of a UTF-8 string.
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
        // otherwise four. The input is taken to be valid UTF-8; a stray continuation byte would be
        // read as the start of a pair.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte, and each further byte adds six. For E3
        // 80 81 the length is 3 and the mask 0x0F, so 3 becomes 0xC0 and then 0x3001, the
        // ideographic comma.
        std::uint32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        // The second condition stops a sequence cut off by the end of the string from reading past
        // it.
        for (int k = 1; k < n && i + k < s.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

TEST_F(ArtgenOutput, TheItemCardFontHasEveryCharacterTheCardTextsUse) {
    // The cards show the material and resource descriptions and the skill texts; a glyph missing from
    // the font shows as nothing where the text needs it (the "、" between stage numbers).
    std::vector<std::string> texts;
    // Both tables are read as the game holds them, so a new description with a new character is
    // covered without a change here.
    for (const auto& [id, row] : PropConf)
        texts.push_back(row.describe);
    for (const auto& [id, skill] : PSkills)
        texts.push_back(skill.description);
    ASSERT_FALSE(texts.empty());
    // The search path ends in a slash and points at the build's output, so the font is found under
    // the same res/ name the game uses.
    engine::services().files.setSearchPaths({BUILD_OUTPUT.string() + "/"});
    const auto font = engine::BitmapFont::load("res/fonts/card.fnt");
    ASSERT_NE(font, nullptr);
    // A set, so a character shared by many texts is looked up once. Line breaks are left out
    // because they need no glyph.
    std::set<std::uint32_t> used;
    for (const auto& t : texts)
        for (std::uint32_t c : codePoints(t))
            if (c != '\n') used.insert(c);
    // Guards the test itself: this character is the known case outside ASCII, and without it the
    // loop below could pass on plain letters alone.
    EXPECT_TRUE(used.count(0x3001)) << "the texts no longer use the ideographic comma";
    for (std::uint32_t c : used) {
        const auto* g = font->glyph(c);
        ASSERT_NE(g, nullptr) << "no glyph for U+" << std::hex << c;
        if (c != ' ') {
            EXPECT_GT(g->width, 0) << "U+" << std::hex << c;
        }
    }
    // The font and its texture sit in caches shared by the whole process; they are emptied so that
    // a later case does not get this one's copies.
    engine::BitmapFont::clearCache();
    engine::TextureCache::instance().removeAllTextures();
}

TEST_F(ArtgenOutput, SoundsArePcmWavesOfTheirLength) {
    const struct {
        const char* path;
        double minSeconds, maxSeconds;
        unsigned rate;
    } CASES[] = {{"res/sound/menu_bg.wav", 20, 40, 44100}, {"res/sound/touch_effect.wav", 0.02, 0.5, 44100}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.path);
        const std::string b = readFile(BUILD_OUTPUT / c.path);
        // 44 bytes is the length of the plain WAV header. The reads below use fixed offsets, so
        // this must hold before the first of them.
        ASSERT_GE(b.size(), 44u);
        // Little-endian, from the last byte down: each step shifts what is there and adds the next
        // lower byte, so 44 AC gives 0xAC44 = 44100.
        auto le = [&](size_t o, int n) {
            unsigned v = 0;
            for (int i = n - 1; i >= 0; --i)
                v = v << 8 | (unsigned char)b[o + i];
            return v;
        };
        EXPECT_EQ(b.compare(0, 4, "RIFF"), 0);
        EXPECT_EQ(b.compare(8, 8, "WAVEfmt "), 0);
        EXPECT_EQ(le(20, 2), 1u) << "not PCM";
        const unsigned channels = le(22, 2), rate = le(24, 4), bits = le(34, 2), dataSize = le(40, 4);
        EXPECT_EQ(bits, 16u);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(b.compare(36, 4, "data"), 0);
        // The samples must fill the rest of the file, with no chunk after them. The RIFF size at
        // byte 4 leaves out its own first 8 bytes, hence the 8 in the next check.
        EXPECT_EQ(dataSize + 44, b.size());
        EXPECT_EQ(le(4, 4) + 8, b.size());
        // Two bytes per sample and channel: 20 seconds of stereo at 44100 Hz take 20 × 44100 × 2 ×
        // 2 = 3528000 bytes.
        const double seconds = double(dataSize) / (rate * channels * 2);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        // The cast to int16_t brings back the sign of the sample. It is widened before abs, so
        // -32768 gives 32768 and counts as clipped below.
        for (size_t o = 44; o + 1 < b.size(); o += 2)
            peak = std::max(peak, std::abs(int(int16_t(le(o, 2)))));
        EXPECT_GT(peak, 1000) << "nearly silent";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

// The largest alpha (0..255) on the outermost rows and columns of a rectangle of a picture.
int borderAlpha(SDL_Surface* s, const Rect& r) {
    int most = 0;
    // The pixel is copied byte by byte into a zeroed word, as pixels of 3 bytes are not aligned
    // for a direct read. SDL reports an alpha of 255 for formats without one, so a picture saved
    // without transparency comes out as fully opaque at its border.
    auto at = [&](int x, int y) {
        Uint32 px = 0;
        std::memcpy(&px, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 cr, cg, cb, ca;
        SDL_GetRGBA(px, s->format, &cr, &cg, &cb, &ca);
        most = std::max(most, int(ca));
    };
    // The corners are read twice, which does not change a maximum.
    for (int x = r.x; x < r.x + r.w; ++x) {
        at(x, r.y);
        at(x, r.y + r.h - 1);
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        at(r.x, y);
        at(r.x + r.w - 1, y);
    }
    return most;
}

TEST_F(ArtgenOutput, FreeFloatingSpritesFadeOutBeforeTheirEdges) {
    // Clouds, glows, planes, bullets and sparks float over the scene: a visible alpha on a frame's border
    // shows as a hard line on screen.
    const struct {
        const char* plist;
        std::vector<std::string> prefixes; // empty: every frame
    } ATLAS_CASES[] = {
        {"res/scenes/fg1.plist", {"fg_"}},
        {"res/scenes/fg3.plist", {}},
        {"res/scenes/fg4.plist", {}},
        {"res/scenes/fg5.plist", {}},
        {"res/jet/jet.plist", {}},
        {"res/animation/pot.plist", {}},
        {"res/animation/burn.plist", {}},
        {"res/animation/hit.plist", {}},
        {"res/animation/bb_anim.plist", {}},
        {"res/animation/pt1.plist", {}},
        {"res/plane.plist", {}},
        {"res/player/plane.plist", {}},
        {"res/player/plane0.plist", {}},
        {"res/player/bullet.plist", {}},
        {"res/enemy/plane.plist", {}},
        {"res/enemy/bullet.plist", {}},
        {"res/reward/reward.plist", {"green", "blue", "purple", "upgrade", "protect", "hp", "circle"}},
        {"res/boss/b10.plist", {"b1_engine", "b1_turret"}},
        {"res/boss/b50.plist", {"b5_engine", "b5_turret"}},
    };
    // Counts the frames and pictures actually measured; a prefix that matches nothing would
    // otherwise let its atlas pass unseen.
    int checked = 0;
    for (const auto& c : ATLAS_CASES) {
        SCOPED_TRACE(c.plist);
        // The paths already begin with res/, so they are joined to the folder above it. The same
        // variable then becomes the texture's path once the list has been read.
        fs::path texture = res().parent_path() / c.plist;
        const FrameList list = readFrameList(texture);
        texture.replace_extension(".png");
        SDL_Surface* s = IMG_Load(texture.c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        for (const auto& frame : list.frames) {
            // Named, not bound: clang 14 lets no lambda capture a structured binding.
            const std::string& name = frame.first;
            const auto& r = frame.second;
            const bool wanted =
                c.prefixes.empty() || std::any_of(c.prefixes.begin(), c.prefixes.end(),
                                                  [&](const auto& p) { return name.starts_with(p); });
            if (!wanted) continue;
            ++checked;
            // 2 of 255 allows for the last trace of a soft edge; the check runs on the frame's own
            // border, not on that of the atlas.
            EXPECT_LE(borderAlpha(s, r), 2) << name;
        }
        SDL_FreeSurface(s);
    }
    // These files hold one picture each, so the whole surface is the rectangle. The list grows to
    // 4 + 8 + 3 + 11 = 26 entries.
    std::vector<std::string> images = {"res/player/jets/1.png", "res/player/jets/blue.png",
                                       "res/player/jets/purple.png", "res/player/laser/hit1_1.png"};
    for (int i = 1; i <= 4; ++i) {
        images.push_back("res/player/plane" + std::to_string(i) + ".png");
        images.push_back("res/player/gunpoints/" + std::to_string(i) + ".png");
    }
    for (int i = 1; i <= 3; ++i)
        images.push_back("res/player/wings/" + std::to_string(i) + ".png");
    for (int i = 1; i <= 11; ++i)
        images.push_back("res/enemy/newplane/" + std::to_string(i) + ".png");
    for (const auto& path : images) {
        SDL_Surface* s = IMG_Load((BUILD_OUTPUT / path).c_str());
        ASSERT_NE(s, nullptr) << path << ": " << IMG_GetError();
        ++checked;
        EXPECT_LE(borderAlpha(s, {0, 0, s->w, s->h}), 2) << path;
        SDL_FreeSurface(s);
    }
    // With 26 single pictures, more than 150 means that at least 125 atlas frames were measured
    // too.
    EXPECT_GT(checked, 150);
}

// Relative luminance of an sRGB colour (0..255 channels), as contrast ratios use it.
double luminance(double r, double g, double b) {
    // Undoes the sRGB curve, since only linear channels may be weighted and added. The weights sum
    // to 1, so white gives 1 and black 0.
    auto lin = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

TEST_F(ArtgenOutput, WhiteTextOnTheEnergyBarHasAContrastOfAtLeast4_5) {
    // The top bar writes its energy figure in white across the green fill; every row the glyphs cover
    // (the middle 60 %) must keep 4.5:1 against white.
    const FrameList list = readFrameList(res() / "cui/newui/tongyong.plist");
    const auto it = list.frames.find("bar_fill_green.png");
    ASSERT_NE(it, list.frames.end());
    // A copy of the rectangle in atlas pixels; the loops below stay inside it, so neighbouring
    // frames do not affect the measure.
    const Rect r = it->second;
    SDL_Surface* s = IMG_Load((res() / "cui/newui/tongyong.png").c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // Integer bounds: a fill 20 pixels high is checked from row 4 to row 15.
    for (int y = r.y + r.h / 5; y < r.y + r.h * 4 / 5; ++y) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        // A tenth is left out at either end of the row. `n` counts along in the loop's step and is
        // the divisor of the means, so the frame must be wide enough to leave at least one column.
        for (int x = r.x + r.w / 10; x < r.x + r.w * 9 / 10; ++x, ++n) {
            Uint32 px = 0;
            std::memcpy(&px,
                        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            Uint8 cr, cg, cb, ca;
            SDL_GetRGBA(px, s->format, &cr, &cg, &cb, &ca);
            sum[0] += cr;
            sum[1] += cg;
            sum[2] += cb;
        }
        // The contrast ratio is (lighter + 0.05) / (darker + 0.05), and white has luminance 1,
        // hence 1.05. Reaching 4.5 needs a luminance of at most 1.05 / 4.5 - 0.05, about 0.183.
        const double ratio = 1.05 / (luminance(sum[0] / n, sum[1] / n, sum[2] / n) + 0.05);
        EXPECT_GE(ratio, 4.5) << "row " << y - r.y;
    }
    SDL_FreeSurface(s);
}

// The share of a picture's solid pixels in the gold of the player's top plane (hue 38°–56°, saturated,
// bright).
double goldShare(SDL_Surface* s, const Rect& r) {
    int solid = 0, gold = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            Uint32 px = 0;
            std::memcpy(&px,
                        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            Uint8 cr, cg, cb, ca;
            SDL_GetRGBA(px, s->format, &cr, &cg, &cb, &ca);
            // Translucent pixels stay out of both counts, so glows and soft edges do not thin out
            // the share.
            if (ca < 200) continue;
            ++solid;
            const double mx = std::max({cr, cg, cb}) / 255.0, mn = std::min({cr, cg, cb}) / 255.0;
            // Dark or greyish pixels count as solid but not as gold. The test also makes sure that
            // mx - mn is above zero before it is divided by below.
            if (mx < 0.6 || mx - mn < 0.4 * mx) continue;
            const double r0 = cr / 255.0, g0 = cg / 255.0, b0 = cb / 255.0, d = mx - mn;
            // The usual hue formula, chosen by the largest channel. For (255, 200, 0) red leads
            // and 60 × 0.784 gives about 47°, inside the gold band.
            double hue = mx == r0   ? 60 * std::fmod((g0 - b0) / d, 6.0)
                         : mx == g0 ? 60 * ((b0 - r0) / d + 2)
                                    : 60 * ((r0 - g0) / d + 4);
            // fmod keeps the sign of its first argument, so a red with more blue than green comes
            // out negative and is turned once round the circle.
            if (hue < 0) hue += 360;
            if (hue >= 38 && hue <= 56) ++gold;
        }
    // A picture without solid pixels has a share of 0, not a division by zero.
    return solid ? double(gold) / solid : 0;
}

// The mean hue (degrees) of a picture's solid, saturated pixels; -1 when it has none.
double meanHue(SDL_Surface* s, const Rect& r) {
    double x = 0, y = 0;
    int n = 0;
    for (int py = r.y; py < r.y + r.h; ++py)
        for (int px = r.x; px < r.x + r.w; ++px) {
            Uint32 v = 0;
            std::memcpy(&v,
                        static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            Uint8 cr, cg, cb, ca;
            SDL_GetRGBA(v, s->format, &cr, &cg, &cb, &ca);
            const double mx = std::max({cr, cg, cb}) / 255.0, mn = std::min({cr, cg, cb}) / 255.0;
            // Leaves out translucent, dark and greyish pixels, whose hue is weak or undefined. The
            // range that remains has mx - mn above zero, so the divisions below are defined.
            if (ca < 200 || mx < 0.3 || mx - mn < 0.35 * mx) continue;
            const double r0 = cr / 255.0, g0 = cg / 255.0, b0 = cb / 255.0, d = mx - mn;
            const double hue = mx == r0   ? 60 * std::fmod((g0 - b0) / d + 6, 6.0)
                               : mx == g0 ? 60 * ((b0 - r0) / d + 2)
                                          : 60 * ((r0 - g0) / d + 4);
            // Hues lie on a circle and cannot simply be averaged: 350° and 10° would give 180°.
            // Adding unit vectors and taking the angle of the sum gives 0°.
            x += std::cos(hue * M_PI / 180);
            y += std::sin(hue * M_PI / 180);
            ++n;
        }
    if (n == 0) return -1;
    // atan2 answers from -180° to 180°; negative angles are moved up by 360° to match the ranges
    // callers compare with.
    const double h = std::atan2(y, x) * 180 / M_PI;
    return h < 0 ? h + 360 : h;
}

TEST_F(ArtgenOutput, EachResourcesPictureHasTheColourOfItsName) {
    const FrameList list = readFrameList(res() / "prop/prop.plist");
    SDL_Surface* s = IMG_Load((res() / "prop/prop.png").c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    struct Hue {
        const char* word;
        double from, to;
    };
    // Searched in this order, and the first word contained in the name decides. A picture with no
    // coloured pixels has a mean hue of -1, which lies outside each of these ranges and so fails.
    const Hue hues[] = {{"green", 90, 160}, {"emerald", 90, 160}, {"cyan", 170, 225}, {"blue", 195, 240},
                        {"sapphire", 195, 240}, {"purple", 260, 310}, {"orange", 15, 38}, {"gold", 38, 58}};
    int checked = 0;
    for (const auto& [id, row] : PropConf) {
        if (id < 16 || id > 30) continue;
        std::string name = row.name;
        // The words in the table are lower case, so a lower-cased copy of the name is searched.
        // tolower needs an unsigned char, as negative values are not allowed.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto hue = std::find_if(std::begin(hues), std::end(hues),
                                      [&](const Hue& h) { return name.find(h.word) != std::string::npos; });
        // Names without a colour word have nothing to be compared with. They are not counted, and
        // the total at the end limits how many may drop out: at most 3 if all 15 ids are present.
        if (hue == std::end(hues)) continue;
        // The frame name comes from the game's own function, so the test looks at the picture the
        // game would choose. A row without a type is asked for as type 0.
        const std::string frame = resourcePicture(row.type.value_or(0), row.quality);
        const auto it = list.frames.find(frame);
        ASSERT_NE(it, list.frames.end()) << frame;
        const double h = meanHue(s, it->second);
        EXPECT_TRUE(h >= hue->from && h <= hue->to) << row.name << " (" << frame << ") has hue " << h;
        ++checked;
    }
    EXPECT_GE(checked, 12);
    SDL_FreeSurface(s);
}

// The lottery's tap hint rings its button and draws no arrow of its own: the tutorial's pointer is the
// one arrow over the button.
TEST_F(ArtgenOutput, TheTapHintHasNoArrowAboveItsRing) {
    const FrameList list = readFrameList(res() / "cui/newui/qitauijiemian.plist");
    const auto it = list.frames.find("zhuuiclick.png");
    ASSERT_NE(it, list.frames.end());
    const Rect r = it->second;
    SDL_Surface* s = IMG_Load((res() / "cui/newui/qitauijiemian.png").c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // Alpha is summed separately for the top 35 % of the frame and for the rest. In a frame 100
    // pixels high, rows 0 to 34 belong to the top.
    double top = 0, bottom = 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            Uint32 px = 0;
            std::memcpy(&px,
                        static_cast<const Uint8*>(s->pixels) + (r.y + y) * s->pitch +
                            (r.x + x) * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            Uint8 cr, cg, cb, ca;
            SDL_GetRGBA(px, s->format, &cr, &cg, &cb, &ca);
            (y < r.h * 0.35 ? top : bottom) += ca;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(bottom, 0) << "the ring is drawn";
    // Relative to the ring's own weight, so the limit holds at any drawing size: up to 2 % lets a
    // soft outer glow pass, while an arrow would add far more.
    EXPECT_LT(top, 0.02 * bottom) << "something is drawn above the ring";
}

TEST_F(ArtgenOutput, EnemiesKeepOutOfThePlayersGold) {
    // Returns a number, so ASSERT cannot be used inside. The EXPECT is what reports a missing
    // file: the 0 returned for it would satisfy the upper limits below.
    auto shareOfFile = [&](const std::string& path) {
        SDL_Surface* s = IMG_Load((BUILD_OUTPUT / path).c_str());
        EXPECT_NE(s, nullptr) << path;
        if (!s) return 0.0;
        const double g = goldShare(s, {0, 0, s->w, s->h});
        SDL_FreeSurface(s);
        return g;
    };
    // The measure sees the top plane's gold at all.
    EXPECT_GT(shareOfFile("res/player/plane4.png"), 0.25);
    for (int i = 1; i <= 11; ++i) {
        const std::string path = "res/enemy/newplane/" + std::to_string(i) + ".png";
        EXPECT_LT(shareOfFile(path), 0.03) << path;
    }
    // Measured frame by frame, so that a small golden part is not diluted by the other pictures of
    // its atlas.
    for (const char* atlas : {"enemy/plane", "boss/b10", "boss/b20", "boss/b30", "boss/b40", "boss/b50"}) {
        const FrameList list = readFrameList(res() / (std::string(atlas) + ".plist"));
        SDL_Surface* s = IMG_Load((res() / (std::string(atlas) + ".png")).c_str());
        ASSERT_NE(s, nullptr) << atlas;
        ASSERT_FALSE(list.frames.empty()) << atlas;
        for (const auto& [name, r] : list.frames)
            EXPECT_LT(goldShare(s, r), 0.03) << atlas << ": " << name;
        SDL_FreeSurface(s);
    }
}

TEST_F(ArtgenOutput, BeamStripsAreExactlyBlackBesideTheBeam) {
    // The strips are drawn additively: any grey beside the beam would show as a faint box round it.
    const std::vector<fs::path> strips = filesWithExtension(res() / "player/laser", ".jpg");
    // An exact count, because an empty or half-filled folder would pass the loop below without
    // complaint.
    ASSERT_EQ(strips.size(), 26u);
    for (const fs::path& p : strips) {
        SCOPED_TRACE(p.filename().string());
        SDL_Surface* loaded = IMG_Load(p.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // After the conversion each pixel is four bytes in the order r, g, b, a, whatever format
        // the decoder chose, so the bytes can be indexed directly.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        int most = 0, centre = 0;
        for (int y = 0; y < s->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const Uint8* px = row + x * 4;
                // The largest channel, so a faint tint in one colour counts as well as grey.
                const int v = std::max({px[0], px[1], px[2]});
                // Sixteen columns on either side must be black while the middle column must be
                // bright. Both can hold only for a strip wider than 32 pixels.
                if (x < 16 || x >= s->w - 16) most = std::max(most, v);
                if (x == s->w / 2) centre = std::max(centre, v);
            }
        }
        EXPECT_EQ(most, 0) << "the outer 16 columns are not black";
        // Without this check an entirely black picture would pass.
        EXPECT_GT(centre, 200) << "the beam itself is missing";
        SDL_FreeSurface(s);
    }
}

// Straight RGBA of a picture, and how much it changes across a joint compared with inside it.
struct Pixels {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
    // Rows lie one after another, four bytes to a pixel: with a width of 100, the alpha at (3, 2)
    // is byte (2 × 100 + 3) × 4 + 3 = 815. There is no range check, so callers keep to w and h.
    int at(int x, int y, int c) const { return rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)]; }
};

// Copies the picture, or just `part` of it, without the padding a surface may have at the end of
// its rows. `part` must lie inside the picture. A file that does not load gives 0 × 0, which
// callers catch by checking the size.
Pixels loadPixels(const fs::path& p, const Rect* part = nullptr) {
    Pixels out;
    SDL_Surface* loaded = IMG_Load(p.c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const Rect r = part ? *part : Rect{0, 0, s->w, s->h};
    out.w = r.w;
    out.h = r.h;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            for (int c = 0; c < 4; ++c)
                out.rgba.push_back(static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + c]);
    SDL_FreeSurface(s);
    return out;
}

// Mean change (0..255, over the four channels) between row a and row b, or column a and column b.
double rowStep(const Pixels& p, int a, int b) {
    // Alpha weighs as much as a colour channel, and colour stored under transparent pixels counts
    // too.
    double sum = 0;
    for (int x = 0; x < p.w; ++x)
        for (int c = 0; c < 4; ++c)
            sum += std::abs(p.at(x, a, c) - p.at(x, b, c));
    return sum / (p.w * 4.0);
}
// The same measure turned by a quarter, for strips whose copies lie side by side.
double columnStep(const Pixels& p, int a, int b) {
    double sum = 0;
    for (int y = 0; y < p.h; ++y)
        for (int c = 0; c < 4; ++c)
            sum += std::abs(p.at(a, y, c) - p.at(b, y, c));
    return sum / (p.h * 4.0);
}

TEST_F(ArtgenOutput, ScrollingLayersJoinWithoutASeam) {
    // Every layer that scrolls as copies laid edge to edge: the step across the joint (last row to first,
    // or last column to first) is no larger than the steps between the rows inside, and no single row of
    // the soft haze layers stands out as a line.
    struct Tile {
        std::string name;
        Pixels px;
        bool across; // the copies lie side by side
        Pixels framed = {}; // for a frame of an atlas: the frame with the texels round it
        bool clearSides = false; // drifting clouds that must not reach the sides, which do not wrap
    };
    std::vector<Tile> tiles;
    // The backgrounds are whole pictures with nothing round them, so `framed` stays empty and only
    // the joint is checked for them.
    for (int n = 1; n <= 7; ++n) {
        const std::string bg = "scenes/bg" + std::to_string(n) + ".jpg";
        tiles.push_back({bg, loadPixels(res() / bg), false});
    }
    for (int n : {2, 6, 7}) {
        const std::string fg = "scenes/fg" + std::to_string(n);
        const FrameList list = readFrameList(res() / (fg + ".plist"));
        for (const char* frame : {"mg_1.png", "fg_1.png"}) {
            const auto it = list.frames.find(frame);
            ASSERT_NE(it, list.frames.end()) << fg << " " << frame;
            // `around` reaches one texel beyond the frame on each side, so the frame must not
            // touch the edge of its atlas. The last field turns on the check of the sides, for
            // each sheet except 6.
            const Rect r = it->second, around{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
            tiles.push_back({fg + " " + frame, loadPixels(res() / (fg + ".png"), &r), false,
                             loadPixels(res() / (fg + ".png"), &around), n != 6});
        }
    }
    // The front copies scroll 8 px a frame and come back 2 × 8 px under the other copy's top, and 1140 is
    // no multiple of 8: after a wrap they overlap by 4 px, so nothing may reach their top and bottom rows.
    for (int n : {2, 6, 7}) {
        const std::string fg = "scenes/fg" + std::to_string(n);
        const FrameList list = readFrameList(res() / (fg + ".plist"));
        const Rect r = list.frames.at("fg_1.png");
        const Pixels px = loadPixels(res() / (fg + ".png"), &r);
        ASSERT_EQ(px.h, r.h);
        int most = 0;
        // Three rows at either end, alpha only: the fourth component is what decides whether the
        // copies show where they overlap.
        for (int y : {0, 1, 2, px.h - 3, px.h - 2, px.h - 1})
            for (int x = 0; x < px.w; ++x)
                most = std::max(most, px.at(x, y, 3));
        EXPECT_EQ(most, 0) << fg << " fg_1.png reaches its top or bottom edge";
    }
    // The warning strips move sideways, so `across` is set and columns take the place of rows in
    // the measures below.
    const FrameList warn = readFrameList(res() / "animation/warn.plist");
    for (const char* frame : {"warning_e.png", "warning_c.png"}) {
        const auto it = warn.frames.find(frame);
        ASSERT_NE(it, warn.frames.end()) << frame;
        tiles.push_back({frame, loadPixels(res() / "animation/warn.png", &it->second), true});
    }
    for (const Tile& t : tiles) {
        SCOPED_TRACE(t.name);
        ASSERT_GT(t.px.w, 8);
        ASSERT_GT(t.px.h, 8);
        const int n = t.across ? t.px.w : t.px.h;
        std::vector<double> steps;
        // n rows have n - 1 steps between them. The one missing, from the last row back to the
        // first, is the joint and is measured by itself.
        for (int i = 0; i + 1 < n; ++i)
            steps.push_back(t.across ? columnStep(t.px, i, i + 1) : rowStep(t.px, i, i + 1));
        const double joint = t.across ? columnStep(t.px, n - 1, 0) : rowStep(t.px, n - 1, 0);
        // A sorted copy, because the search for lines below needs the steps in their original
        // order.
        std::vector<double> sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        // The median and the 99th percentile: a tile of 1140 rows has 1139 steps, so entries 569
        // and 1127 are taken. The few largest steps are left out and cannot excuse a bad joint.
        const double typical = sorted[sorted.size() / 2], high = sorted[sorted.size() * 99 / 100];
        // Twice the high step is the usual limit. The other bound helps very smooth tiles, where
        // both figures are near zero: with a median of 0.2 and a high of 0.3, a joint of up to 1.2
        // passes and not just 0.6.
        EXPECT_LE(joint, std::max(2 * high, typical + 1.0)) << "joint " << joint << ", inside " << typical;
        if (!t.framed.rgba.empty()) {
            // A scaled, filtered frame also shows the texels just past its edges: at the joint they must be
            // what follows on screen, the other end of the tile, not the atlas's empty gap.
            double above = 0, below = 0;
            for (int x = 0; x < t.px.w; ++x)
                for (int c = 0; c < 4; ++c) {
                    // x + 1 because the framed copy starts one texel to the left of the frame. Its
                    // row 0 lies above the frame and its last row below; the corner texels are not
                    // looked at.
                    above += std::abs(t.framed.at(x + 1, 0, c) - t.px.at(x, t.px.h - 1, c));
                    below += std::abs(t.framed.at(x + 1, t.framed.h - 1, c) - t.px.at(x, 0, c));
                }
            EXPECT_LE(above / (t.px.w * 4.0), 1.0) << "the texels above the frame are not its bottom row";
            EXPECT_LE(below / (t.px.w * 4.0), 1.0) << "the texels below the frame are not its top row";
        }
        if (t.clearSides) {
            // A cloud cut by the tile's side shows a hard straight edge where the screen is wider.
            int worst = 0;
            // The first and last columns only, alpha only. The limit of 4 leaves room for the
            // faint end of a soft cloud.
            for (int y = 0; y < t.px.h; ++y)
                worst = std::max({worst, int(t.px.at(0, y, 3)), int(t.px.at(t.px.w - 1, y, 3))});
            EXPECT_LE(worst, 4) << "a cloud reaches the side of the tile";
        }
        if (!t.framed.rgba.empty()) {
            // The haze and dust layers are soft throughout. A line: one row that differs from both its neighbours while they agree with each other.
            for (int y = 1; y + 1 < n; ++y) {
                // The smaller of the steps into and out of the row tells a line from an edge.
                // Brightnesses 10, 40, 10 give 30 and 30, so 30 remains; 10, 40, 40 give 30 and 0,
                // so nothing does.
                const double line = std::min(steps[size_t(y - 1)], steps[size_t(y)]);
                // The change between the two neighbours is added to the limit, so a steady
                // gradient, where rows keep drifting one way, is not taken for a line.
                const double around = rowStep(t.px, y - 1, y + 1);
                EXPECT_LE(line, std::max(6 * typical, 3.0) + around) << "a line at row " << y;
            }
        }
    }
}

TEST_F(ArtgenOutput, TheBombRingGrowsToTheEdgeWhileItFades) {
    const FrameList list = readFrameList(res() / "animation/bb_anim.plist");
    SDL_Surface* s = IMG_Load((res() / "animation/bb_anim.png").c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // Starting values that the first frame passes: an edge of 0 is inside any ring, and 256 is
    // above any alpha.
    double lastEdge = 0, lastPeak = 256;
    for (int n = 1; n <= 21; ++n) {
        const std::string name = "bb2_" + std::to_string(n) + ".png";
        const auto it = list.frames.find(name);
        ASSERT_NE(it, list.frames.end()) << name;
        const Rect r = it->second;
        // The frame is trimmed to its visible box, kept centred: the whole picture is `side` square.
        const int side = list.sourceSizes.at(name).w;
        ASSERT_EQ(list.sourceSizes.at(name).h, side);
        // Where the trimmed box sits in the whole picture: a side of 200 with a box 150 wide
        // leaves 25 on the left. Without these offsets the rings would be measured round the wrong
        // centre.
        const int ox = (side - r.w) / 2, oy = (side - r.h) / 2;
        // Mean alpha in 32 rings round the centre.
        constexpr int BINS = 32;
        double sum[BINS] = {}, count[BINS] = {};
        const double radius = side / 2.0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Measured from the middle of each pixel and scaled so that 1 is the circle
                // touching the sides. Skipping the corners beyond it also keeps the ring index at
                // 31 or less.
                const double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius) / radius;
                if (d >= 1) continue;
                Uint8 ca = 0;
                // Pixels trimmed away keep an alpha of 0 but are still counted, so a ring that is
                // only partly inside the box gets its true mean.
                if (x >= ox && x < ox + r.w && y >= oy && y < oy + r.h) {
                    Uint32 px = 0;
                    std::memcpy(&px,
                                static_cast<const Uint8*>(s->pixels) + (r.y + y - oy) * s->pitch +
                                    (r.x + x - ox) * s->format->BytesPerPixel,
                                s->format->BytesPerPixel);
                    Uint8 cr, cg, cb;
                    SDL_GetRGBA(px, s->format, &cr, &cg, &cb, &ca);
                }
                sum[int(d * BINS)] += ca;
                ++count[int(d * BINS)];
            }
        double peak = 0;
        // The two innermost rings hold few pixels and lie at the middle of the flash, so the
        // search starts at ring 2. Each ring needs at least one pixel for its mean; at a side of
        // 128 a ring is 2 pixels wide.
        for (int b = 2; b < BINS; ++b)
            peak = std::max(peak, sum[b] / count[b]);
        // The last frame is nearly empty, so an edge measured in it would mean nothing; it is
        // judged by its faintness alone and the loop ends with the values of frame 20.
        if (n == 21) {
            EXPECT_LT(peak, 10) << "the last frame has faded out";
            break;
        }
        int edge = 2;
        // The outermost ring that still has half of the peak counts as the edge, so a long faint
        // glow outside does not.
        for (int b = 2; b < BINS; ++b)
            if (sum[b] / count[b] >= 0.5 * peak) edge = b;
        const double edgeRadius = double(edge) / BINS;
        // Strictly larger, in steps of one ring: over the frames up to the 20th, each must move
        // the edge out by at least 1/32 of the radius.
        EXPECT_GT(edgeRadius, lastEdge) << name << ": the ring stopped growing";
        // The flash may still brighten in its first four frames; from the fifth on, a frame may
        // not be brighter than the one before.
        if (n >= 5) {
            EXPECT_LE(peak, lastPeak) << name << ": the flash brightened again";
        }
        lastEdge = edgeRadius;
        lastPeak = peak;
    }
    // In rings of 1/32 this means ring 26 or beyond, as 25 / 32 is 0.78 and 26 / 32 is 0.81.
    EXPECT_GE(lastEdge, 0.8) << "the ring ends short of the frame's edge";
    SDL_FreeSurface(s);
}

// The sum of squares, not divided by the length: callers compare signals of equal length as
// ratios, where the length cancels out.
double energy(const std::vector<double>& v) {
    double e = 0;
    for (double x : v)
        e += x * x;
    return e;
}

// A new filter for each call, so nothing of an earlier signal carries over. The samples must pass
// through in order. `high` keeps the part above the cutoff, otherwise the part below it remains.
std::vector<double> filtered(const std::vector<double>& v, double cutoff, int rate, bool high) {
    Biquad f(cutoff, rate, high);
    std::vector<double> out;
    for (double x : v)
        out.push_back(f(x));
    return out;
}

// The end is clamped to the length of the signal, the start is not. An empty range gives 0.
double peakOf(const std::vector<double>& v, size_t from, size_t to) {
    double p = 0;
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        p = std::max(p, std::abs(v[i]));
    return p;
}

// File names in res/sound without their extension; a new effect is tested for clicks only once it
// is listed here.
const char* const EFFECTS[] = {
    "boom_effect",         "flyaway_effect",        "get_diamond_effect", "level_up_effect",
    "lightboom_effect",    "powerfull_effect",      "reward_effect",      "sheild_lose_effect",
    "tto_effect",          "warning_effect",        "consolidate_effect", "upgrade_effect",
    "level_unlock_effect", "open_transform_effect", "touch_effect",
};

TEST_F(ArtgenOutput, EffectsStartAndEndWithoutAClick) {
    for (const char* name : EFFECTS) {
        SCOPED_TRACE(name);
        const Wave w = readWave(res() / "sound" / (std::string(name) + ".wav"));
        const std::vector<double> mono = w.mono();
        // More than 20 ms, which is 882 samples at 44100 Hz. This keeps the subtraction of 10 ms
        // below from wrapping round in unsigned arithmetic. A file that could not be read has no
        // samples and a rate of 0, and stops here as well.
        ASSERT_GT(mono.size(), size_t(w.rate / 50));
        const double peak = peakOf(mono, 0, mono.size());
        // An attack of a millisecond or more: the first half millisecond stays well below the peak. The last
        // ten milliseconds have faded out.
        const size_t ms = size_t(w.rate / 1000);
        // At 44100 Hz a millisecond is 44 samples, so the start is judged over 22 samples and the
        // end over the last 440. A silent file fails both checks, since 0 is not below 0.
        EXPECT_LT(peakOf(mono, 0, ms / 2), 0.4 * peak) << "starts at full level";
        EXPECT_LT(peakOf(mono, mono.size() - 10 * ms, mono.size()), 0.02 * peak) << "ends cut off";
    }
}

TEST_F(ArtgenOutput, MusicIsWideAndWeightedWhereSmallSpeakersPlay) {
    for (const char* name : {"menu_bg", "game_bg_0", "game_boss_bg"}) {
        SCOPED_TRACE(name);
        const Wave w = readWave(res() / "sound" / (std::string(name) + ".wav"));
        // Needed before the channels are taken: for a mono file channel(1) would hand back the
        // first channel again.
        ASSERT_EQ(w.channels, 2);
        EXPECT_EQ(w.rate, 44100);
        const std::vector<double> mono = w.mono();
        const std::vector<double>&left = w.channel(0), &right = w.channel(1);
        const double total = energy(mono);
        ASSERT_GT(total, 0);
        // Both shares are energies of a filtered copy over the energy of the whole, so the
        // loudness of the track plays no part.
        EXPECT_LT(energy(filtered(mono, 150, w.rate, false)) / total, 0.35) << "too much below 150 Hz";
        EXPECT_GT(energy(filtered(mono, 5000, w.rate, true)) / total, 0.01) << "too little above 5 kHz";
        // Side against mid: the channels differ, not a mono mix played twice.
        double side = 0;
        // The side signal is (left - right) / 2, so its square carries the 4. The mono mix is the
        // mid signal (left + right) / 2, and its energy is the total already computed.
        for (size_t i = 0; i < left.size(); ++i)
            side += (left[i] - right[i]) * (left[i] - right[i]) / 4;
        // -16 dB is a side energy of about 2.5 % of the mid. Two equal channels give a ratio of 0,
        // whose logarithm is minus infinity, and fail.
        EXPECT_GT(10 * std::log10(side / total), -16.0);
    }
}

TEST_F(ArtgenOutput, TheEngineReadsEveryParticleFile) {
    // Files are found on disk but opened by their path relative to the output folder, so they go
    // through the engine's own lookup as in the game.
    engine::services().files.setSearchPaths({BUILD_OUTPUT.string() + "/"});
    int count = 0;
    for (const auto& plist : filesWithExtension(res(), ".plist"))
        if (isParticleFile(plist)) {
            ++count;
            const std::string gamePath = fs::relative(plist, BUILD_OUTPUT).string();
            EXPECT_NE(engine::ParticleSystem::create(gamePath), nullptr) << gamePath;
        }
    // Without a single particle file the loop would pass empty.
    EXPECT_GT(count, 0);
}

TEST_F(ArtgenOutput, TheEngineParsesEveryArmatureWithTheMovementsTheGamePlays) {
    // The game plays movements by index and waits for these names to complete.
    const std::map<std::string, std::vector<std::string>> firstMovements = {
        {"res/animation/loading.json", {"loading1", "loading2", "loading3"}},
        {"res/boss/b1.json", {"b1", "b2"}},
        {"res/boss/b2.json", {"b1", "b2"}},
        {"res/boss/b3.json", {"b1", "b2"}},
        {"res/boss/b4.json", {"b1", "b2"}},
        {"res/boss/b5.json", {"b1", "b2"}},
    };
    for (const auto& [path, names] : firstMovements) {
        SCOPED_TRACE(path);
        std::string error;
        // The text is read from disk and handed to the parser directly, so no search path is
        // needed here.
        const auto data = engine::parseArmatureData(readFile(BUILD_OUTPUT / path), &error);
        ASSERT_NE(data, nullptr) << error;
        // Bosses need two entries and two loops, the loading armature three movements. The check
        // comes first because the lines below index up to 3.
        ASSERT_GE(data->movements.size(), path.find("boss") != std::string::npos ? 4u : 3u);
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(data->movements[i].name, names[i]);
        // The boss loops and the loading wait repeat; the entries play once.
        if (path.find("boss") != std::string::npos) {
            EXPECT_FALSE(data->movements[0].loop);
            EXPECT_FALSE(data->movements[1].loop);
            EXPECT_TRUE(data->movements[2].loop);
            EXPECT_TRUE(data->movements[3].loop);
        } else {
            EXPECT_FALSE(data->movements[0].loop);
            // The waiting movement may either loop or simply last long enough, at a duration of
            // 120 or more.
            EXPECT_TRUE(data->movements[1].loop || data->movements[1].duration >= 120);
            EXPECT_FALSE(data->movements[2].loop);
        }
    }
}

TEST_F(ArtgenOutput, TheEngineLoadsEveryFrameListAndFontAsWritten) {
    engine::services().files.setSearchPaths({BUILD_OUTPUT.string() + "/"});
    auto& cache = engine::SpriteFrameCache::instance();
    for (const auto& plist : frameLists(res())) {
        const std::string gamePath = fs::relative(plist, BUILD_OUTPUT).string();
        SCOPED_TRACE(gamePath);
        // Emptied before each list, so that a frame can only be answered by the list just loaded
        // and not by another atlas with the same frame name.
        cache.removeAllSpriteFrames();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(gamePath));
        // The loop holds a reference to a member of the temporary list, which keeps the whole list
        // alive until the loop ends.
        for (const auto& [name, r] : readFrameList(plist).frames) {
            const auto frame = cache.getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            const engine::Rect got = frame->getRect();
            // The engine must give back the rectangle in the numbers of the file, with the same
            // origin and without scaling.
            EXPECT_EQ(got.origin.x, r.x) << name;
            EXPECT_EQ(got.origin.y, r.y) << name;
            EXPECT_EQ(got.size.width, r.w) << name;
            EXPECT_EQ(got.size.height, r.h) << name;
        }
    }
    // Fonts are loaded next with the frames and textures dropped, so they do not depend on what
    // the atlases left in the caches.
    cache.removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    for (const auto& fnt : filesWithExtension(res(), ".fnt")) {
        const std::string gamePath = fs::relative(fnt, BUILD_OUTPUT).string();
        SCOPED_TRACE(gamePath);
        const auto font = engine::BitmapFont::load(gamePath);
        ASSERT_NE(font, nullptr);
        // The font test above checks one page per font, so a second page would go unmeasured
        // there.
        EXPECT_EQ(font->pages().size(), 1u);
        // Starts after the space, which may have no width.
        for (std::uint32_t c = 33; c <= 126; ++c) {
            const auto* g = font->glyph(c);
            ASSERT_NE(g, nullptr) << "char " << c;
            EXPECT_GT(g->width, 0);
        }
    }
    engine::BitmapFont::clearCache();
    engine::TextureCache::instance().removeAllTextures();
}

// The effects the game shows enlarged: each frame, loaded as the game loads it and shown at the largest
// scale the game's code gives it, spreads one texture pixel over no more than about 1.5 points.
TEST_F(ArtgenOutput, EnlargedEffectsAreDrawnNearTheSizeTheyAreShown) {
    engine::services().files.setSearchPaths({BUILD_OUTPUT.string() + "/"});
    auto& cache = engine::SpriteFrameCache::instance();
    const struct {
        const char* plist;
        const char* prefix;
        const char* suffix;
        int count;
        float shownScale;  // the largest scale the game's code shows the frame at
        float showsPoints; // the frame's size in points, which the game's layouts are built around
    } CASES[] = {
        {"res/animation/burn.plist", "burn", ".png", 6, 3, 96},                       // an enemy's explosion
        {"res/animation/bb_anim.plist", "bb2_", ".png", 21, 6, 128},                  // the bomb's flash
        {"res/animation/fireBall.plist", "fireBall (", ").png", 10, 3, 60},           // the map's fireball
        {"res/animation/lotteryUI.plist", "lottery_ui_wormhole", ".png", 10, 4, 128}, // the draw
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.plist);
        // The frame names are looked up without their atlas, so each case starts from an empty
        // cache.
        cache.removeAllSpriteFrames();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(c.plist));
        for (int n = 1; n <= c.count; ++n) {
            // The pieces join to names such as "fireBall (1).png"; numbering starts at 1.
            const std::string name = c.prefix + std::to_string(n) + c.suffix;
            const auto frame = cache.getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            const auto sprite = engine::Sprite::createWithSpriteFrame(frame);
            const engine::Size points = sprite->getContentSize();
            // The sprite's size in points has to stay fixed even when the art is drawn with more
            // pixels, or the effect would change its size on screen.
            EXPECT_FLOAT_EQ(points.width, c.showsPoints)
                << name << ": the picture changed its size on screen";
            // Points on screen over pixels in the picture. A burn frame shows 96 × 3 = 288 points,
            // so it needs at least 192 pixels in width to stay within 1.5; the bomb's flash shows
            // 128 × 6 = 768 and needs 512.
            const double upscale = points.width * c.shownScale / frame->getOriginalSize().width;
            EXPECT_LE(upscale, 1.5 + 1e-6) << name << " is enlarged " << upscale << " times";
        }
    }
    cache.removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
}

// A plain TEST without the fixture: the command line can be checked without the build's drawn art,
// as long as the tool itself exists.
TEST(ArtgenCommandLine, BadArgumentsAreRefusedWithoutWriting) {
    const fs::path dir = fs::temp_directory_path() / ("artgen_cli_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const struct {
        std::string args;
        int rc;
    } CASES[] = {
        {"", 2},                                   // nothing to do
        {"--bogus", 2},                            // unknown option
        {"--out", 2},                              // option without its folder
        {"--out '" + dir.string() + "' extra", 2}, // stray argument
    };
    for (const auto& c : CASES) {
        EXPECT_EQ(runArtgen(c.args), c.rc) << "args: " << c.args;
        // The folder is named only in the last case, where the stray argument follows a valid
        // option: the whole line has to be checked before the folder is made.
        EXPECT_FALSE(fs::exists(dir)) << "args: " << c.args;
    }
}

TEST(ArtgenCommandLine, AnUnwritableFolderFailsTheRun) {
    // A plain file where the output folder should be: nothing can be written beneath it.
    const fs::path blocker = fs::temp_directory_path() / ("artgen_blocker_" + std::to_string(::getpid()));
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // tool starts.
    std::ofstream(blocker) << "x";
    // A failed run exits with 1, apart from the 2 that stands for wrong arguments.
    EXPECT_EQ(runArtgen("--out '" + (blocker / "res").string() + "'"), 1);
    fs::remove(blocker);
}

} // namespace
