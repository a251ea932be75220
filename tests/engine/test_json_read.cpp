// The depth-limited JSON reader: the nesting limit counts only real arrays and objects, and what it
// lets through is parsed as it stands.
#include "engine/JsonRead.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Levels alternate by parity, arrays at even and objects at odd indices, so nested(3) gives
// [{"k":[1]}].
std::string nested(int depth, const std::string& inner = "1") {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += i % 2 ? "{\"k\":" : "[";
    s += inner;
    // The closers run from the innermost index back to zero, so each one meets the parity of the
    // opener it has to match.
    for (int i = depth - 1; i >= 0; --i)
        s += i % 2 ? "}" : "]";
    return s;
}

TEST(JsonRead, DepthLimitCountsOnlyContainersOutsideStrings) {
    const std::string deepText = "\"" + std::string(1000, '[') + "\"";
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // In the escaped backslash case the string ends at the quote after the pair of backslashes, so
    // the containers behind it count and, with the outer array, come to one past the limit.
    const Case cases[] = {
        {"at the limit", nested(engine::MAX_JSON_DEPTH), true},
        {"one past the limit", nested(engine::MAX_JSON_DEPTH + 1), false},
        {"far past the limit", nested(100000), false},
        {"brackets inside a string", nested(3, deepText), true},
        {"escaped quote keeps the string open", nested(2, "\"\\\"" + std::string(100, '{') + "\""), true},
        {"escaped backslash ends before the quote", "[\"\\\\\"," + nested(engine::MAX_JSON_DEPTH) + "]",
         false},
        {"closing brackets do not buy depth", "]]]]" + nested(engine::MAX_JSON_DEPTH + 1), false},
        {"not JSON", "{\"a\":", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        // Too deep and malformed texts both come back as a discarded value, so one check covers
        // them.
        nlohmann::json doc = engine::parseJson(c.text);
        EXPECT_EQ(!doc.is_discarded(), c.accepted) << c.name;
    }
}

TEST(JsonRead, AcceptedDocumentIsTheLibrarysOwnParse) {
    const std::string text =
        R"({"depot":{"resource":{"u1":{"id":24,"uuid":"u1"}}},"s":"[{\"x","n":[1,2.5,null]})";
    EXPECT_EQ(engine::parseJson(text), nlohmann::json::parse(text));
    // The real nesting is four objects, down to u1; the brackets in "s" add nothing. A limit of 2
    // therefore refuses the text and 4 just admits it.
    EXPECT_EQ(engine::parseJson(text, 2).is_discarded(), true);
    EXPECT_EQ(engine::parseJson(text, 4), nlohmann::json::parse(text));
}

} // namespace
