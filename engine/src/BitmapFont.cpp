// BMFont text parsing: each line is a tag followed by key=value pairs (values may be quoted).
#include "engine/BitmapFont.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/TextureCache.h"
#include <charconv>
#include <cstdio>
#include <sstream>

namespace engine {

namespace {

using Fields = std::map<std::string, std::string>;

// Splits `tag key=value key="quoted value" ...`; false on an unterminated quote or a pair without '='.
bool splitLine(const std::string& line, std::string& tag, Fields& fields, std::string& error) {
    std::size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipSpace();
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        tag += line[i++];
    for (;;) {
        skipSpace();
        if (i >= n) return true;
        std::string key;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            key += line[i++];
        if (i >= n || line[i] != '=') {
            error = "\"" + key + "\" has no value";
            return false;
        }
        ++i;
        std::string value;
        // Quotes let a value hold spaces, as in file="my font.png"; the quotes themselves are
        // dropped. There is no escape for a quote inside a value.
        if (i < n && line[i] == '"') {
            ++i;
            while (i < n && line[i] != '"')
                value += line[i++];
            if (i >= n) {
                error = "unterminated quote after " + key + "=";
                return false;
            }
            ++i;
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                value += line[i++];
        }
        // A key repeated on one line keeps its last value.
        fields[key] = value;
    }
}

// Looks up a key and converts its value to an int. A missing optional key succeeds and leaves out
// as it was, so the caller's initial value acts as the default; a missing required key fails with
// a message in error.
bool readInt(const Fields& f, const char* key, int& out, std::string& error, bool required = true) {
    auto it = f.find(key);
    if (it == f.end()) {
        if (!required) return true;
        error = std::string("missing ") + key;
        return false;
    }
    const std::string& v = it->second;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be consumed: "12" passes, while "12px", an empty value or a number too
    // large for an int is rejected.
    if (ec != std::errc() || end != v.data() + v.size()) {
        error = std::string("bad number ") + key + "=" + v;
        return false;
    }
    return true;
}

// Keeps the trailing slash so that a file name can be appended directly: "fonts/a.fnt" gives
// "fonts/", and a bare "a.fnt" gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Loaded fonts by resolved path, so different names that resolve to one file share one font.
std::map<std::string, BitmapFontPtr>& cache() {
    static std::map<std::string, BitmapFontPtr> fonts;
    return fonts;
}

// Fonts by the name asked for and the search paths it was resolved under: a screen of cards asks for one
// font many times, and resolving a name looks at the disk in each search path.
struct Named {
    // Compared with the current search paths on each lookup; once they differ, the name is
    // resolved again, since it may now lead to another file.
    std::vector<std::string> searchPaths;
    BitmapFontPtr font;
};
std::map<std::string, Named>& byName() {
    static std::map<std::string, Named> fonts;
    return fonts;
}

} // namespace

// Builds a font from the text alone, without loading textures; loadResolved() fills pages_
// afterwards. The first bad line rejects the whole font with a warning and a null result, so a
// caller never gets a half-read one. Checks that need a single line are made as it is read, and
// those that depend on the full set of pages wait until the loop ends.
std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& name) {
    auto font = std::make_shared<BitmapFont>();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool haveCommon = false;
    int pageCount = 0;
    // Gives the line number while lines are being read; lineNo is zero again for the checks on the
    // whole file.
    auto reject = [&](const std::string& why) -> std::shared_ptr<BitmapFont> {
        if (lineNo > 0)
            logWarning("BitmapFont: %s:%d: %s", name.c_str(), lineNo, why.c_str());
        else
            logWarning("BitmapFont: %s: %s", name.c_str(), why.c_str());
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::string tag, error;
        Fields f;
        if (!splitLine(line, tag, f, error)) return reject(error);
        if (tag.empty()) continue;
        if (tag == "info" || tag == "chars" || tag == "kernings") continue;
        if (tag == "common") {
            if (!readInt(f, "lineHeight", font->lineHeight_, error) ||
                !readInt(f, "base", font->base_, error) || !readInt(f, "scaleW", font->scaleW_, error) ||
                !readInt(f, "scaleH", font->scaleH_, error) || !readInt(f, "pages", pageCount, error, false))
                return reject(error);
            if (font->lineHeight_ <= 0) return reject("lineHeight must be positive");
            haveCommon = true;
        } else if (tag == "page") {
            int id = 0;
            if (!readInt(f, "id", id, error)) return reject(error);
            auto file = f.find("file");
            if (file == f.end() || file->second.empty()) return reject("page without a file");
            if (id < 0 || id > 255) return reject("page id out of range");
            // Pages may come in any order. If id 2 comes first, the list grows to three entries
            // and 0 and 1 stay empty until their own lines fill them; a gap left at the end is
            // rejected after the loop.
            if (std::size_t(id) >= font->pageFiles_.size()) font->pageFiles_.resize(std::size_t(id) + 1);
            font->pageFiles_[std::size_t(id)] = file->second;
        } else if (tag == "char") {
            int id = 0;
            BitmapGlyph g;
            if (!readInt(f, "id", id, error) || !readInt(f, "x", g.x, error) ||
                !readInt(f, "y", g.y, error) || !readInt(f, "width", g.width, error) ||
                !readInt(f, "height", g.height, error) || !readInt(f, "xoffset", g.xoffset, error) ||
                !readInt(f, "yoffset", g.yoffset, error) || !readInt(f, "xadvance", g.xadvance, error) ||
                !readInt(f, "page", g.page, error, false))
                return reject(error);
            if (id < 0) return reject("negative char id");
            if (g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0) return reject("negative glyph rectangle");
            // Applies only once a common line has given a positive scaleW. With a 256 wide page,
            // x=250 and width=6 just fits, and width=7 is rejected.
            if (font->scaleW_ > 0 && (g.x + g.width > font->scaleW_ || g.y + g.height > font->scaleH_))
                return reject("glyph " + std::to_string(id) + " lies outside the page");
            // A later char line with the same id replaces the earlier glyph.
            font->glyphs_[std::uint32_t(id)] = g;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!readInt(f, "first", first, error) || !readInt(f, "second", second, error) ||
                !readInt(f, "amount", amount, error))
                return reject(error);
            font->kerning_[{std::uint32_t(first), std::uint32_t(second)}] = amount;
        } else {
            return reject("unknown line \"" + tag + "\"");
        }
    }
    lineNo = 0; // what follows is about the whole file
    if (!haveCommon) return reject("no common line");
    if (font->pageFiles_.empty()) return reject("no page line");
    for (std::size_t i = 0; i < font->pageFiles_.size(); ++i)
        if (font->pageFiles_[i].empty()) return reject("page " + std::to_string(i) + " is missing");
    // Checked after the loop because a page line may come after the glyphs that use it. A glyph
    // without a page key keeps the page number BitmapGlyph starts with.
    for (const auto& [id, g] : font->glyphs_)
        if (g.page < 0 || std::size_t(g.page) >= font->pageFiles_.size())
            return reject("glyph " + std::to_string(id) + " is on page " + std::to_string(g.page) +
                          ", which does not exist");
    return font;
}

// Returns the remembered font when both the name and the search paths match, without resolving the
// name again; otherwise goes through loadResolved().
std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& path) {
    const std::vector<std::string>& searchPaths = services().files.searchPaths();
    if (auto it = byName().find(path); it != byName().end() && it->second.searchPaths == searchPaths)
        return it->second.font;
    BitmapFontPtr font = loadResolved(path);
    // Failures are not remembered, so a missing or broken font is tried again, and warned about
    // again, on the next request.
    if (font) byName()[path] = {searchPaths, font};
    return font;
}

// Resolves the name, then reuses the font cached for that file or reads, parses and loads its
// pages. Each failure is logged and returns null.
std::shared_ptr<BitmapFont> BitmapFont::loadResolved(const std::string& path) {
    std::string resolved = services().files.fullPath(path);
    if (resolved.empty()) {
        logWarning("BitmapFont: %s: file not found", path.c_str());
        return nullptr;
    }
    if (auto it = cache().find(resolved); it != cache().end()) return it->second;
    auto text = FileUtils::readFile(resolved);
    if (!text) {
        logWarning("BitmapFont: %s: cannot read the file", resolved.c_str());
        return nullptr;
    }
    auto font = parse(*text, path);
    if (!font) return nullptr;
    // Page files are named relative to the .fnt file.
    for (const auto& file : font->pageFiles_) {
        // The directory comes from the name asked for, not from the resolved path: "fonts/a.fnt"
        // with page "a.png" asks the texture cache for "fonts/a.png".
        TexturePtr page = TextureCache::instance().addImage(directoryOf(path) + file);
        if (!page) {
            logWarning("BitmapFont: %s: cannot load page %s", path.c_str(), file.c_str());
            return nullptr;
        }
        // Pushed in pageFiles_ order, so a glyph's page number indexes pages_ directly.
        font->pages_.push_back(std::move(page));
    }
    // Stored only after every page has loaded, so a font lacking a texture never enters the cache.
    cache()[resolved] = font;
    return font;
}

// Both maps hold references to the fonts, so clearing only one would keep them alive. Labels still
// using a font keep it through their own pointer.
void BitmapFont::clearCache() {
    cache().clear();
    byName().clear();
}

// The pointer leads into the font's own map, so it is valid only while the font is alive; null
// means the font has no such glyph.
const BitmapGlyph* BitmapFont::glyph(std::uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The pair is ordered: the amount for "AV" says nothing about "VA". Pairs not listed give 0.
int BitmapFont::kerning(std::uint32_t first, std::uint32_t second) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0 : it->second;
}

} // namespace engine
