// The test doubles installed in the service set, platform names, UUIDs and the logging native host.
#include "engine/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

using namespace engine;

TEST(Services, TestServicesArePredictableAndWriteToAFreshFolder) {
    installTestServices();
    Services& s = services();
    const std::string first = s.files.writablePath();
    EXPECT_EQ(first.rfind("/tmp/", 0), 0u) << first;
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_TRUE(std::filesystem::is_empty(first));
    EXPECT_TRUE(s.files.searchPaths().empty());
    EXPECT_EQ(s.clock->now().toIso(), "2026-01-01T12:00:00");
    // 1 January 2026 is a Thursday, so the expected 4 fits a count with Sunday as 0; counted from
    // Monday as 0 it would be 3.
    EXPECT_EQ(s.clock->now().weekday, 4);
    // Both sides draw once, so this holds only while the installed generator starts like Random(1)
    // and nothing has drawn from it since the install.
    EXPECT_EQ(s.random.next(), Random(1).next());
    EXPECT_EQ(s.uuid->generate(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(s.platform, TargetPlatform::Linux);
    // dynamic_cast on a pointer gives null for an unrelated concrete type, so these three lines
    // pin which doubles were installed.
    ASSERT_NE(dynamic_cast<MemoryUserSettings*>(s.settings.get()), nullptr);
    ASSERT_NE(dynamic_cast<RecordingNativeHost*>(s.native.get()), nullptr);
    ASSERT_NE(dynamic_cast<RecordingAudio*>(s.audio.get()), nullptr);
    ASSERT_NE(s.http, nullptr);

    // Installing again starts over: fresh folder, fresh counters, nothing left from before.
    s.settings->setInt("coins", 3);
    // This is the second id taken from the source: if the counter survived the next install, the
    // id checked afterwards would end in 3 and not in 1.
    s.uuid->generate();
    s.platform = TargetPlatform::Android;
    installTestServices();
    EXPECT_NE(s.files.writablePath(), first);
    EXPECT_TRUE(std::filesystem::is_directory(s.files.writablePath()));
    EXPECT_FALSE(std::filesystem::exists(first)); // the previous folder is cleared away
    EXPECT_FALSE(s.settings->has("coins"));
    EXPECT_EQ(s.uuid->generate(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(s.platform, TargetPlatform::Linux);
}

TEST(Platform, NamesBothWays) {
    struct Case {
        const char* name;
        TargetPlatform platform;
    };
    const Case cases[] = {{"linux", TargetPlatform::Linux},   {"windows", TargetPlatform::Windows},
                          {"mac", TargetPlatform::Mac},       {"android", TargetPlatform::Android},
                          {"iphone", TargetPlatform::IPhone}, {"ipad", TargetPlatform::IPad}};
    for (const auto& c : cases) {
        EXPECT_EQ(parsePlatform(c.name), c.platform) << c.name;
        EXPECT_STREQ(platformName(c.platform), c.name);
    }
    // "ios" is read but not written back: it parses to IPhone, whose name is "iphone", so it
    // cannot sit in the two-way table above.
    EXPECT_EQ(parsePlatform("ios"), TargetPlatform::IPhone);
    EXPECT_EQ(parsePlatform("Android"), TargetPlatform::Android);
    // "ios7" and "linux " show that the whole text has to match: a known name at the start is not
    // enough, and spaces are not trimmed.
    for (const char* bad : {"", "ios7", "linux ", "blackberry"})
        EXPECT_FALSE(parsePlatform(bad).has_value()) << bad;
}

TEST(Uuid, SystemIdsAreRandomVersion4AndSequenceIdsCount) {
    // The third group must start with the version digit 4, and the fourth with 8, 9, a or b, the
    // hex digits whose top two bits are 10.
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    SystemUuidSource system;
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string id = system.generate();
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);

    SequenceUuidSource seq;
    EXPECT_EQ(seq.generate(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(seq.generate(), "00000000-0000-4000-8000-000000000002");
    for (int i = 3; i < 16; ++i)
        seq.generate();
    // The loop used up ids 3 to 15, so this is number 16, and its ending of 10 shows that the
    // counter is written in hexadecimal.
    std::string sixteenth = seq.generate();
    EXPECT_EQ(sixteenth, "00000000-0000-4000-8000-000000000010");
    EXPECT_TRUE(std::regex_match(sixteenth, shape));
}

TEST(NativeHost, DesktopLogsEachCallAndTheRecorderKeepsThem) {
    const NativeCall ios{HostKind::IOS, "AppController", "InitAdInfo", {{"adchannel", 2}}};
    const NativeCall android{HostKind::Android, "org/game/AppActivity", "showAD",
                             nlohmann::json::array({"1"})};
    DesktopNativeHost desktop;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(desktop.call(ios));
    EXPECT_TRUE(desktop.call(android));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "native ios AppController.InitAdInfo {\"adchannel\":2}\n"
              "native android org/game/AppActivity.showAD [\"1\"]\n");

    RecordingNativeHost recorder;
    EXPECT_TRUE(recorder.call(ios));
    recorder.succeed = false;
    // A refused call is recorded all the same: `succeed` changes what call() returns, not what
    // lands in `calls`.
    EXPECT_FALSE(recorder.call(android));
    EXPECT_EQ(recorder.calls, (std::vector<NativeCall>{ios, android}));
}
