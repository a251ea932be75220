// Word wrap, field splitting and the checked formatter, as tables of the cases that matter.
#include "app/TextUtil.h"

#include <gtest/gtest.h>

namespace {

struct WrapCase {
    const char* text;
    int size;
    const char* expected;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << '"' << c.text << "\" size " << c.size; }

class WordWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrap, Cases) {
    const auto& c = GetParam();
    EXPECT_EQ(addLineFeedToStrBySize(c.text, c.size), c.expected)
        << "text '" << c.text << "' size " << c.size;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WordWrap,
    ::testing::Values(WrapCase{"abc d", 3, "abc\nd\n"},             // three letters, a space, one more
                      WrapCase{"a", 3, "a\n"},                      // one letter still ends its line
                      WrapCase{"", 3, ""},                          // empty stays empty
                      WrapCase{"ab  cd", 2, "ab\n cd\n"},           // the second space begins the next line
                      WrapCase{"abcdefgh ij", 3, "abcdefgh\nij\n"}, // a long word stays whole
                      WrapCase{"one two three", 5, "one two\nthree\n"},
                      WrapCase{"ab\ncd ef", 2, "abcd\nef\n"}, // newlines go first
                      WrapCase{"abc ", 3, "abc\n"},           // a final space ends the text
                      WrapCase{"a b\nc", 0, "a bc"},          // size 0: unwrapped, without newlines
                      WrapCase{"a b\nc", -4, "a bc"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Split, DropsEmptyFieldsAndSplitsAtEverySeparator) {
    struct Case {
        const char* text;
        const char* seps;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a;;b;", ";", {"a", "b"}},
        {";;", ";", {}},
        {"", ";", {}},
        {"1,2;3", ",;", {"1", "2", "3"}},
        {"x\ty", "\t", {"x", "y"}},
        {"no separator", ";", {"no separator"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text, c.seps), c.fields) << c.text;
    EXPECT_EQ(split("p\tq"), (std::vector<std::string>{"p", "q"})); // tab by default
}

TEST(FormatText, FillsWholeNumbersInOrderAndNeverReadsPastItsValues) {
    EXPECT_EQ(formatText("%d coins and %d diamonds", {300, 7}), "300 coins and 7 diamonds");
    EXPECT_EQ(formatText("100%% done: %d", {-5}), "100% done: -5");
    // A text with the wrong directives is filled as far as it goes, safely.
    EXPECT_EQ(formatText("%s and %d and %d", {1}), "%s and 1 and ");
    EXPECT_EQ(formatText("no numbers", {1, 2}), "no numbers");
    EXPECT_EQ(formatText("trailing %", {}), "trailing %");
}

} // namespace
