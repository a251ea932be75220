/*
 * Collects resource names from C++ and JSON text and holds them against an index of the files on
 * disk. The index is built once, in the constructor, and then only read; its paths begin with
 * "res/", the form in which code names them. The scanners gather all that looks like a resource by
 * prefix or ending, and checkReference then sorts these by their form and answers with a reason or
 * an empty string.
 */
#include "ResourceScan.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace restest {

namespace {

const char* const EXTENSIONS[] = {".png", ".jpg", ".plist", ".fnt", ".wav", ".json"};

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first, as the subtraction would wrap around for a string shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool hasResourceExtension(const std::string& s) {
    return std::any_of(std::begin(EXTENSIONS), std::end(EXTENSIONS),
                       [&](const char* e) { return endsWith(s, e); });
}

bool looksLikeResource(const std::string& s) {
    // rfind from position 0 can only match at the start, which makes it a prefix test.
    if (s.rfind("res/", 0) == 0) return true;
    // Frames need a picture ending, so a colour such as "#ffffff" is not taken for one.
    if (s.size() > 1 && s[0] == '#') return endsWith(s, ".png") || endsWith(s, ".jpg");
    return hasResourceExtension(s);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// In a property list a dict's keys and values are alternating siblings, so the value is the node
// right after its key. A missing name gives an empty node, which pugixml lets callers search
// further without a check.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == name) return k.next_sibling();
    return {};
}

// The pointer grows by one step a level: {"a": ["x.png"]} reports x.png at "/a/0". Object keys
// themselves are not looked at, only string values.
void walkJson(const nlohmann::json& j, const std::string& pointer, const std::string& file,
              std::vector<Reference>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (looksLikeResource(s)) out.push_back({s, file + " " + pointer});
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            walkJson(j[i], pointer + "/" + std::to_string(i), file, out);
    } else if (j.is_object()) {
        for (const auto& [k, v] : j.items())
            walkJson(v, pointer + "/" + k, file, out);
    }
}

} // namespace

std::set<std::string> readFrameNames(const fs::path& plist) {
    std::set<std::string> names;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return names;
    const pugi::xml_node frames = dictValue(doc.child("plist").child("dict"), "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key"))
        names.insert(k.text().get());
    return names;
}

ResourceIndex::ResourceIndex(std::vector<fs::path> roots) : roots_(std::move(roots)) {
    for (const auto& root : roots_) {
        const fs::path res = root / "res";
        if (!fs::is_directory(res)) continue;
        for (const auto& e : fs::recursive_directory_iterator(res)) {
            if (!e.is_regular_file()) continue;
            // Relative to the root, not to its "res" folder, so that the path keeps the "res/" in
            // front.
            const std::string rel = fs::relative(e.path(), root).generic_string();
            files_.insert(rel);
            if (e.path().extension() == ".plist") {
                auto names = readFrameNames(e.path());
                // Frames of all lists share one set, so hasFrame can't tell which list holds a
                // name; framesByList_ keeps them apart for framesOf.
                frames_.insert(names.begin(), names.end());
                framesByList_[rel].insert(names.begin(), names.end());
            }
        }
    }
}

bool ResourceIndex::hasFile(const std::string& gamePath) const {
    return files_.count(gamePath) > 0;
}

bool ResourceIndex::hasFileStartingWith(const std::string& prefix) const {
    // The set is sorted, so if any path starts with the prefix, the first one not less than the
    // prefix does.
    auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->rfind(prefix, 0) == 0;
}

bool ResourceIndex::hasFolder(const std::string& gamePath) const {
    std::string dir = gamePath;
    // Without the slash "res/bg" would also match a file such as "res/bgm/a.wav".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return hasFileStartingWith(dir);
}

std::set<std::string> ResourceIndex::framesOf(const std::string& plistPath) const {
    auto it = framesByList_.find(plistPath);
    return it == framesByList_.end() ? std::set<std::string>{} : it->second;
}

fs::path ResourceIndex::locate(const std::string& gamePath) const {
    // The roots are tried in order, so an earlier one wins when two hold the same path.
    for (const auto& root : roots_)
        if (fs::is_regular_file(root / gamePath)) return root / gamePath;
    return {};
}

// One pass over the characters, in which each branch leaves i on the last character it used up and
// the loop steps past it. Comments and character literals are skipped so that quotes inside them
// open no string.
std::vector<Reference> scanSource(const fs::path& file, const fs::path& base) {
    const std::string text = readAll(file);
    const std::string where = fs::relative(file, base).generic_string();
    std::vector<Reference> out;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            // Steps back so that the loop meets the newline itself and counts it.
            --i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line;
            ++i;
        } else if (c == '\'') {
            // A character literal: '"' must not open a string.
            for (++i; i < text.size() && text[i] != '\''; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '"' && i > 0 && text[i - 1] == 'R') {
            const size_t open = text.find('(', i);
            // The text between the quote and the bracket is the delimiter: R"x( ends only at )x".
            // Raw strings are stepped over and never reported, but their newlines still count.
            const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
            const size_t end = text.find(close, open);
            const std::string_view raw(text.data() + i, std::min(end, text.size()) - i);
            line += static_cast<int>(std::count(raw.begin(), raw.end(), '\n'));
            i = end == std::string::npos ? text.size() : end + close.size() - 1;
        } else if (c == '"') {
            std::string s;
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    // The escaped character is taken as it stands, so \" does not end the string.
                    s += text[++i];
                    continue;
                }
                s += text[i];
            }
            if (looksLikeResource(s)) out.push_back({s, where + ":" + std::to_string(line)});
        }
    }
    return out;
}

std::vector<Reference> scanJson(const fs::path& file, const fs::path& base) {
    std::vector<Reference> out;
    const std::string where = fs::relative(file, base).generic_string();
    // With exceptions off, a broken document comes back as discarded, and is reported under a
    // marker name that checkReference knows.
    const auto j = nlohmann::json::parse(readAll(file), nullptr, false);
    if (j.is_discarded()) {
        out.push_back({"(unreadable JSON)", where});
        return out;
    }
    walkJson(j, "", where, out);
    return out;
}

std::string checkReference(const ResourceIndex& index, const Reference& ref) {
    const std::string& n = ref.name;
    if (n == "(unreadable JSON)") return "the file is not JSON";
    // "#boom.png" is looked up as "boom.png", since the lists hold names without the mark.
    if (n[0] == '#') return index.hasFrame(n.substr(1)) ? "" : "no frame list holds this frame";
    if (n.rfind("res/", 0) == 0) {
        if (n.back() == '/') return index.hasFolder(n) ? "" : "no such folder";
        if (hasResourceExtension(n)) return index.hasFile(n) ? "" : "no such file";
        // A layout or armature named without ".json", or the fixed start of a name finished at run time.
        if (index.hasFile(n + ".json") || index.hasFileStartingWith(n)) return "";
        return "no file is or starts with this path";
    }
    // A piece appended to a name built at run time (".png", "_1.png", ").png") names nothing alone.
    if (n[0] == '.' || n[0] == '_' || n[0] == ')' || n[0] == ' ') return "";
    // A picture name without a folder can only be a frame.
    if (endsWith(n, ".png") || endsWith(n, ".jpg"))
        return index.hasFrame(n) ? "" : "no frame list holds this frame";
    return "a file name without its folder";
}

} // namespace restest
