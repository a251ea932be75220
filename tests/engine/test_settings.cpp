// The JSON settings store: values survive a real file, broken files are set aside, failed writes lose
// nothing.
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/UserSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileUtils;
using engine::JsonUserSettings;

namespace {

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(JsonUserSettings, RoundTripThroughARealFileReplacedAtomically) {
    TempDir dir;
    const std::string path = dir.file("UserDefault.json");
    {
        JsonUserSettings s(path);
        EXPECT_FALSE(s.has("sound")); // no file yet: empty
        s.setBool("sound", true);
        s.setInt("coins", 1234);
        s.setInt("negative", -7);
        s.setBool("music", false);
        ASSERT_TRUE(s.flush());
    }
    const ino_t first = inodeOf(path);
    {
        JsonUserSettings s(path);
        EXPECT_TRUE(s.getBool("sound"));
        EXPECT_EQ(s.getInt("coins"), 1234);
        EXPECT_EQ(s.getInt("negative"), -7);
        EXPECT_TRUE(s.has("music"));
        EXPECT_FALSE(s.getBool("music", true));
        s.setInt("coins", 99);
        s.remove("negative");
        ASSERT_TRUE(s.flush());
    }
    // A new file was renamed into place rather than the old one rewritten, and no temporary is left over.
    EXPECT_NE(inodeOf(path), first);
    EXPECT_EQ(dir.listing(), "UserDefault.json ");
    JsonUserSettings s(path);
    EXPECT_EQ(s.getInt("coins"), 99);
    EXPECT_FALSE(s.has("negative"));
}

TEST(JsonUserSettings, WrongTypesGiveTheDefault) {
    TempDir dir;
    dir.write("s.json", R"({"flag": true, "count": 5, "text": "hi", "real": 1.5, "big": 9999999999,
                           "list": [1], "null": null, "huge": 18446744073709551615})");
    testing::internal::CaptureStdout();
    JsonUserSettings s(dir.file("s.json"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(s.getBool("flag"));
    EXPECT_EQ(s.getInt("flag", 3), 3); // a boolean is not a number
    EXPECT_EQ(s.getInt("count"), 5);
    EXPECT_TRUE(s.getBool("count", true)); // nor a number a boolean
    EXPECT_FALSE(s.getBool("count", false));
    EXPECT_EQ(s.getString("text"), "hi"); // texts are kept, and are neither numbers nor booleans
    EXPECT_EQ(s.getInt("text", -1), -1);
    EXPECT_EQ(s.getString("count", "none"), "none");
    for (const char* key : {"real", "big", "list", "null", "huge"}) {
        EXPECT_FALSE(s.has(key)) << key;
        EXPECT_EQ(s.getInt(key, -1), -1) << key;
        EXPECT_NE(log.find(std::string("\"") + key + "\""), std::string::npos) << "no message for " << key;
    }
}

// What the store cannot hold is still the player's: it goes back into the file until the game sets or
// removes that key itself.
TEST(JsonUserSettings, ValuesNotUnderstoodSurviveAWrite) {
    TempDir dir;
    const std::string path = dir.file("s.json");
    dir.write("s.json", R"({"count": 5, "text": "hi", "real": 1.5, "big": 9999999999, "list": [1, {"a": [2]}],
                           "null": null, "obj": {"k": "v"}, "huge": 18446744073709551615})");
    testing::internal::CaptureStdout();
    {
        JsonUserSettings s(path);
        EXPECT_TRUE(s.hasInt("count"));
        EXPECT_FALSE(s.hasInt("text"));
        EXPECT_FALSE(s.hasInt("big"));
        s.setInt("real", 3); // the game's own value replaces what was not understood
        s.remove("null");
        s.setBool("new", true);
        ASSERT_TRUE(s.flush());
    }
    testing::internal::GetCapturedStdout();
    const auto written = nlohmann::json::parse(FileUtils::readFile(path).value_or("null"));
    const auto expected = nlohmann::json::parse(R"({"count": 5, "text": "hi", "real": 3, "big": 9999999999,
        "list": [1, {"a": [2]}], "obj": {"k": "v"}, "huge": 18446744073709551615, "new": true})");
    EXPECT_EQ(written, expected);
}

TEST(JsonUserSettings, TemporariesOfInterruptedWritesAreRemovedAtStart) {
    TempDir dir;
    dir.write("s.json", R"({"count": 5})");
    dir.write("s.json.tmp-q1W2e3", R"({"count": 4})");
    dir.write("s.json.tmp-q1W2e", "not the shape of ours");
    testing::internal::CaptureStdout();
    JsonUserSettings s(dir.file("s.json"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.getInt("count"), 5);
    EXPECT_EQ(dir.listing(), "s.json s.json.tmp-q1W2e ");
}

TEST(JsonUserSettings, BrokenFilesAreSetAsideAndReported) {
    TempDir dir;
    const std::string path = dir.file("UserDefault.json");
    // Nested deeper than any settings could be: kept as it stood, it would overflow the writer's stack.
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string broken[] = {"{\"sound\": tru", "[1, 2, 3]", "", "\xff\xfe garbage", deep};
    int n = 0;
    for (const std::string& text : broken) {
        ++n;
        dir.write("UserDefault.json", text);
        testing::internal::CaptureStdout();
        JsonUserSettings s(path);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(s.has("sound"));
        EXPECT_NE(log.find(path), std::string::npos) << "no console line for " << text;
        // The player's old data is kept beside, numbered so earlier copies survive.
        const std::string aside = path + ".broken-" + std::to_string(n);
        EXPECT_EQ(FileUtils::readFile(aside).value_or("<missing>"), text);
        EXPECT_FALSE(FileUtils::readFile(path).has_value());
        s.setBool("sound", true);
        ASSERT_TRUE(s.flush());
        EXPECT_TRUE(JsonUserSettings(path).getBool("sound"));
    }
}

// A name so long that no ".broken-N" name fits beside it: the broken file stays, and stays unwritten.
TEST(JsonUserSettings, ABrokenFileThatCannotBeSetAsideIsNeverWrittenOver) {
    TempDir dir;
    const std::string name(250, 's');
    dir.write(name, "{\"sound\": tru");
    testing::internal::CaptureStdout();
    JsonUserSettings s(dir.file(name));
    s.setBool("sound", true);
    EXPECT_FALSE(s.flush());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("could not move the unreadable file"), std::string::npos) << log;
    EXPECT_NE(log.find("not written over"), std::string::npos) << log;
    EXPECT_EQ(FileUtils::readFile(dir.file(name)).value_or("<gone>"), "{\"sound\": tru");
    EXPECT_EQ(dir.listing(), name + " ");
}

TEST(JsonUserSettings, FailedFlushReturnsFalseAndKeepsWhatWasThere) {
    TempDir dir;
    // Where the file should go is a folder with something in it, or the folder does not exist.
    dir.write("taken/keep.txt", "keep");
    const std::string paths[] = {dir.file("taken"), dir.file("missing/UserDefault.json")};
    for (const auto& path : paths) {
        JsonUserSettings s(path);
        s.setInt("coins", 5);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(s.flush()) << path;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("not saved"), std::string::npos) << path;
    }
    EXPECT_EQ(FileUtils::readFile(dir.file("taken/keep.txt")).value_or(""), "keep");
    EXPECT_EQ(dir.listing(), "taken ");
}

TEST(JsonUserSettings, FailedWriteMidFileKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("UserDefault.json");
    {
        JsonUserSettings s(path);
        s.setInt("coins", 10);
        ASSERT_TRUE(s.flush());
    }
    const std::string before = FileUtils::readFile(path).value();
    // A full disk, posed by a file size limit in a child process (root ignores folder permissions).
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        JsonUserSettings s(path);
        for (int i = 0; i < 50; ++i)
            s.setInt("key" + std::to_string(i), i * 1000);
        ::_exit(s.flush() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "flush reported success on a failed write";
    EXPECT_EQ(FileUtils::readFile(path).value_or(""), before);
    EXPECT_EQ(dir.listing(), "UserDefault.json "); // the temporary was removed
    EXPECT_EQ(JsonUserSettings(path).getInt("coins"), 10);
}

TEST(MemoryUserSettings, CountsFlushesAndOverwritesAcrossTypes) {
    engine::MemoryUserSettings s;
    s.setInt("k", 4);
    s.setBool("k", true);
    EXPECT_EQ(s.getInt("k", -1), -1);
    EXPECT_TRUE(s.getBool("k"));
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.flushCount(), 2);
}
