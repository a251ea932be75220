/*
 * Builds the sprite-frame document by appending to one string: a header, one dictionary per frame
 * in the order given, then the metadata that ties the frames to their texture. Names supplied by
 * the caller are escaped on the way in, while numbers need no escaping. Nothing is written to disk
 * here; the caller receives the text.
 */
#include "Plist.h"

namespace artgen {

namespace {

std::string escapeXml(const std::string& s) {
    std::string out;
    // Reading the input one character at a time means an ampersand added by a replacement is not
    // escaped again. Bytes of multi-byte UTF-8 characters pass through unchanged.
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Two pairs inside another brace make a rectangle: {{3,4},{50,60}}.
std::string pair(int a, int b) {
    return "{" + std::to_string(a) + "," + std::to_string(b) + "}";
}

} // namespace

std::string framePlist(const std::vector<PlistFrame>& frames, const std::string& textureFile, int width,
                       int height) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const auto& f : frames) {
        out += "<key>" + escapeXml(f.name) + "</key>\n<dict>\n";
        out += "<key>frame</key><string>{" + pair(f.x, f.y) + "," + pair(f.w, f.h) + "}</string>\n";
        out += "<key>offset</key><string>{0,0}</string>\n";
        out += "<key>rotated</key><false/>\n";
        // Zero means untrimmed, so the frame's own size is used. A 40 wide frame cut from a 64
        // wide picture at keptX 10 writes a rect starting at 10 with width 40, and a source width
        // of 64.
        const int sw = f.sourceW ? f.sourceW : f.w, sh = f.sourceH ? f.sourceH : f.h;
        out += "<key>sourceColorRect</key><string>{" + pair(f.keptX, f.keptY) + "," + pair(f.w, f.h) +
               "}</string>\n";
        out += "<key>sourceSize</key><string>" + pair(sw, sh) + "</string>\n";
        // A density of 1 is left out, so a reader must take a missing key as 1.
        if (f.density != 1) out += "<key>density</key><real>" + std::to_string(f.density) + "</real>\n";
        out += "</dict>\n";
    }
    const std::string tex = escapeXml(textureFile);
    out += "</dict>\n<key>metadata</key>\n<dict>\n";
    out += "<key>format</key><integer>2</integer>\n";
    out += "<key>realTextureFileName</key><string>" + tex + "</string>\n";
    out += "<key>size</key><string>" + pair(width, height) + "</string>\n";
    out += "<key>textureFileName</key><string>" + tex + "</string>\n";
    out += "</dict>\n</dict>\n</plist>\n";
    return out;
}

} // namespace artgen
