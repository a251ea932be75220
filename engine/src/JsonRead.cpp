// Depth-limited JSON parsing: one linear scan for the nesting depth, then the library's plain parse.
#include "engine/JsonRead.h"

namespace engine {

namespace {

// True when no array or object in `text` opens deeper than `maxDepth`. Brackets inside strings do not
// count. The scan does not judge whether the text is JSON; the parse does that.
bool depthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace

nlohmann::json parseJson(std::string_view text, int maxDepth) {
    // The library's callback parser could refuse deep documents by itself, but it rescans the parent
    // container after every value it keeps, which makes large saves load in quadratic time.
    if (!depthWithin(text, maxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

} // namespace engine
