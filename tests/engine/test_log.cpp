// The console logger: which levels pass the switch, what reaches the sink, and the return to stdout.
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Captured {
    std::vector<std::pair<LogLevel, std::string>> lines;
};

class LogTest : public testing::Test {
  protected:
    // The level and the sink outlive a single test, so the old level is saved here for TearDown.
    // The sink copies the text, as the view it gets need not stay valid after the call.
    void SetUp() override {
        saved_ = logLevel();
        setLogSink(
            [this](LogLevel l, std::string_view text) { got.lines.emplace_back(l, std::string(text)); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be taken out before the fixture is destroyed.
        setLogSink({});
        setLogLevel(saved_);
    }
    // Each level uses another format conversion, so the filter test checks formatting too.
    void writeOneOfEach() {
        logDebug("d %d", 1);
        logInfo("i %s", "two");
        logWarning("w %.1f", 3.0);
        logError("e %c", '4');
    }
    Captured got;

  private:
    LogLevel saved_ = LogLevel::Info;
};

TEST_F(LogTest, EachLevelLetsThroughItselfAndWhatIsMoreSevere) {
    struct Case {
        LogLevel level;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {LogLevel::Debug, {"d 1", "i two", "w 3.0", "e 4"}},
        {LogLevel::Info, {"i two", "w 3.0", "e 4"}},
        {LogLevel::Warning, {"w 3.0", "e 4"}},
        {LogLevel::Error, {"e 4"}},
        {LogLevel::Off, {}},
    };
    for (const Case& c : cases) {
        // The sink appends, so lines from the previous level would otherwise be counted again.
        got.lines.clear();
        setLogLevel(c.level);
        writeOneOfEach();
        std::vector<std::string> texts;
        for (auto& [level, text] : got.lines)
            texts.push_back(text);
        EXPECT_EQ(texts, c.expected) << static_cast<int>(c.level);
    }
}

TEST_F(LogTest, SinkGetsTheLevelAndLongLinesWhole) {
    setLogLevel(LogLevel::Debug);
    const std::string longText(10000, 'x');
    // The closing bar shows that the end of the 10000 characters was not cut off.
    logWarning("%s|", longText.c_str());
    ASSERT_EQ(got.lines.size(), 1u);
    EXPECT_EQ(got.lines[0].first, LogLevel::Warning);
    EXPECT_EQ(got.lines[0].second, longText + "|");
}

TEST_F(LogTest, WithoutASinkLinesGoToStdout) {
    // SetUp has installed the capturing sink; an empty one brings back stdout.
    setLogSink({});
    setLogLevel(LogLevel::Info);
    testing::internal::CaptureStdout();
    logInfo("save file: %s", "kept");
    logDebug("not shown");
    // On stdout the line gains a newline, which the text handed to a sink does not have.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "save file: kept\n");
}

} // namespace
