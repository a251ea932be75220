/*
 * Turns the command line and the text of an input script into plain data. Both parsers stop at the
 * first mistake, put a message for the user in error and return nullopt, so no half-read result
 * gets out. error is not cleared on success, so callers should judge by the returned value.
 * Options may come in any order, and script lines too, because the checks and sorting that depend
 * on order wait until all has been read.
 */
#include "engine/AppOptions.h"

#include "engine/Clock.h"
#include "engine/Platform.h"
#include <algorithm>
#include <charconv>
#include <sstream>

namespace engine {
namespace {

template <class T> bool parseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be a number. from_chars also refuses an empty string, leading spaces,
    // a plus sign and values too large for T, so "12x" and "+5" both fail.
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

const char* appOptionsUsage() {
    return "usage: halvorinth [options]\n"
           "  --headless               run without a window, as fast as possible\n"
           "  --frames N               stop after N frames\n"
           "  --seed S                 seed the random numbers\n"
           "  --clock ISO-TIME         start the wall clock at this time (it then moves with the frames)\n"
           "  --data-dir DIR           folder for the save file and settings\n"
           "  --input FILE             play timed touches and keys from FILE\n"
           "  --screenshot-at F:PATH   write a PNG after frame F >= 1 (repeatable)\n"
           "  --frame-times FILE       write each frame's logic and drawing time (ms) to FILE; headless,\n"
           "                           every frame is then drawn\n"
           "  --window WxH             window size in pixels (default 540x960), at most 4 times as tall\n"
           "                           as wide\n"
           "  --platform NAME          pose as linux, android, ios, iphone, ipad or mac\n";
}

std::optional<AppOptions> parseAppOptions(int argc, const char* const* argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken as it stands, even if it begins with dashes: "--data-dir --headless" names a
        // folder.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames wants a whole number >= 0, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            std::uint64_t s = 0;
            if (!parseNumber(v, s)) {
                error = "--seed wants a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--clock") {
            if (!value(v)) return std::nullopt;
            // Parsed only to check it; the text itself is what gets stored.
            if (!DateTime::parseIso(v)) {
                error = "--clock wants a time like 2026-12-27T14:50:00, not '" + v + "'";
                return std::nullopt;
            }
            o.clockIso = v;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--screenshot-at") {
            if (!value(v)) return std::nullopt;
            // Splits at the first colon, so the path may contain more of them: "3:a:b.png" means
            // frame 3 and the path "a:b.png". An empty path is refused.
            auto colon = v.find(':');
            int f = 0;
            if (colon == std::string::npos || !parseNumber(v.substr(0, colon), f) || f < 1 ||
                colon + 1 >= v.size()) {
                error = "--screenshot-at wants FRAME:PATH with a FRAME >= 1, not '" + v + "'";
                return std::nullopt;
            }
            o.screenshots.emplace_back(f, v.substr(colon + 1));
        } else if (a == "--frame-times") {
            if (!value(o.frameTimesFile)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            int w = 0, h = 0;
            // The lower bound also keeps w from being 0 in the division below.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
                !parseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window wants WIDTHxHEIGHT (64..8192), not '" + v + "'";
                return std::nullopt;
            }
            // The width is always 640 design pixels, so the visible height follows the ratio.
            const long long visible = (640LL * h + w - 1) / w;
            if (visible > MAX_VISIBLE_HEIGHT) {
                error = "--window " + v + " would make the screen " + std::to_string(visible) +
                        " design pixels tall; at most " + std::to_string(MAX_VISIBLE_HEIGHT) +
                        " (a window at most four times as tall as it is wide)";
                return std::nullopt;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--platform") {
            if (!value(v)) return std::nullopt;
            if (!parsePlatform(v)) {
                error = "--platform wants linux, android, ios, iphone, ipad, mac or windows, not '" + v + "'";
                return std::nullopt;
            }
            o.platform = v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked once all options are read: --frames may come after the screenshots.
    const int last = o.lastFrame();
    for (const auto& [frame, path] : o.screenshots) {
        // A negative last frame means no limit. A screenshot on the last frame itself is still
        // allowed.
        if (last >= 0 && frame > last) {
            error = "--screenshot-at " + std::to_string(frame) + ":" + path +
                    " comes after the last frame (" + std::to_string(last) + ")";
            return std::nullopt;
        }
    }
    return o;
}

std::optional<std::vector<ScriptedInput>> parseInputScript(const std::string& text, std::string& error) {
    std::vector<ScriptedInput> out;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // Cuts off a comment before anything is read, so a line with only a comment counts as
        // blank. Error messages then quote the line without it.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string frameText, verb;
        if (!(in >> frameText)) continue; // blank line
        int frame = 0;
        // Returns nullopt so that a caller can set the message and leave in one statement.
        auto bad = [&](const std::string& why) {
            error = "input line " + std::to_string(lineNo) + ": " + why + " in '" + line + "'";
            return std::nullopt;
        };
        if (!parseNumber(frameText, frame) || frame < 1) return bad("the frame must be a whole number >= 1");
        if (!(in >> verb)) return bad("missing verb");
        if (verb == "key") {
            std::string k;
            in >> k;
            int code = 0;
            if (k == "back")
                code = 6;
            else if (k == "menu")
                code = 7;
            else
                return bad("unknown key '" + k + "'");
            // One script line makes both the press and the release, in the same frame.
            out.push_back({frame, {InputKind::KeyPressed, code, {}}});
            out.push_back({frame, {InputKind::KeyReleased, code, {}}});
            continue;
        }
        float x = 0, y = 0;
        // Coordinates are read before the verb is checked, so an unknown verb without them is
        // reported as missing x y.
        if (!(in >> x >> y)) return bad("missing x y");
        std::string extra;
        if (in >> extra) return bad("unexpected '" + extra + "'");
        if (verb == "down")
            out.push_back({frame, {InputKind::TouchBegan, 0, {x, y}}});
        else if (verb == "move")
            out.push_back({frame, {InputKind::TouchMoved, 0, {x, y}}});
        else if (verb == "up")
            out.push_back({frame, {InputKind::TouchEnded, 0, {x, y}}});
        else if (verb == "tap") {
            // Both events share a frame, and only the stable sort below guarantees that the touch
            // still begins before it ends.
            out.push_back({frame, {InputKind::TouchBegan, 0, {x, y}}});
            out.push_back({frame, {InputKind::TouchEnded, 0, {x, y}}});
        } else
            return bad("unknown verb '" + verb + "'");
    }
    // Keep file order within a frame, but let lines come in any frame order.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    return out;
}

} // namespace engine
