// The music and effects switches: first run, switching while music plays, and restarts that read the
// stored switches back.
#include "AudioUtil.h"

#include "engine/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Names no search path can find, so they reach the audio as they are.
const std::string MENU = "no_such_dir/menu.wav";
// A second music path, different from MENU, lets a row tell a restart of the current music from a
// change of music.
const std::string BATTLE = "no_such_dir/battle.wav";
const std::string TAP = "no_such_dir/tap.wav";

using Played = std::vector<std::pair<std::string, bool>>;  // path, audible when it started
using Stored = std::map<std::string, std::optional<bool>>; // absent = never written

// The reference cast throws std::bad_cast if another audio implementation is installed. The
// service is looked up on each call because the "restart" step replaces the device, so a reference
// kept across that step would dangle.
engine::RecordingAudio& audio() {
    return dynamic_cast<engine::RecordingAudio&>(*engine::services().audio);
}
engine::MemoryUserSettings& settings() {
    return dynamic_cast<engine::MemoryUserSettings&>(*engine::services().settings);
}

// Tells a key that was never written (nullopt) from one stored as false. A key holding something
// other than a bool makes std::get throw, which fails the test.
std::optional<bool> stored(const std::string& key) {
    const auto& values = settings().values();
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return std::get<bool>(it->second);
}

class AudioUtilTest : public testing::Test {
  protected:
    // GoogleTest calls this once per test, and Scenarios calls it again for each row, so it has to
    // replace the services and clear AudioUtil's static state every time. It leaves the log fields
    // below alone; Scenarios clears those itself.
    void SetUp() override {
        engine::installTestServices();
        AudioUtil::reset();
    }
    // AudioUtil's state is static and outlives the fixture, so without this the next test in the
    // process would inherit the switches.
    void TearDown() override { AudioUtil::reset(); }

    // Runs one step of a scenario; "restart" is a new process: fresh fields and a fresh audio device,
    // the same stored settings.
    void run(const std::string& step) {
        // The keys are the words used in the scenario tables. The map is rebuilt on each call
        // because the "restart" entry captures this fixture.
        const std::map<std::string, std::function<void()>> steps = {
            {"music menu", [] { AudioUtil::playBGMusic(MENU, true); }},
            {"music battle", [] { AudioUtil::playBGMusic(BATTLE, true); }},
            {"tap", [] { AudioUtil::playEffect(TAP, false); }},
            {"music off", [] { AudioUtil::muteBGMusic(); }},
            {"music on", [] { AudioUtil::openBGMusic(); }},
            {"effects off", [] { AudioUtil::muteEffect(); }},
            {"effects on", [] { AudioUtil::openEffect(); }},
            {"restart",
             [this] {
                 // Must come first: the assignment two lines down destroys the old device together
                 // with the events it recorded.
                 collect();
                 AudioUtil::reset();
                 engine::services().audio = std::make_unique<engine::RecordingAudio>();
             }},
        };
        auto it = steps.find(step);
        // Returns from run() only, which avoids calling through end(). A misspelt step is reported
        // as a failure, and the scenario goes on with its next step.
        ASSERT_NE(it, steps.end()) << "unknown step " << step;
        it->second();
    }

    // Gathers what the current audio heard into the scenario's log.
    void collect() {
        for (const auto& e : audio().events) {
            if (e.what == "music")
                music.emplace_back(e.path, e.audible);
            else if (e.what == "effect")
                effects.emplace_back(e.path, e.audible);
            else
                other.push_back(e.what);
        }
        // Emptied so that a later collect() on the same device can't log an event twice.
        audio().events.clear();
    }

    // Grows over all the runs of one scenario. For "music menu", "restart", "music menu", the
    // restart logs the first MENU and the final collect() the second, giving two entries.
    Played music, effects;
    // Event kinds that are neither music nor effect. Scenarios expects none, so a new kind of call
    // to the device shows up here.
    std::vector<std::string> other;
};

TEST_F(AudioUtilTest, Scenarios) {
    struct Case {
        const char* name;
        Stored before; // settings at the start of the run; empty = first run ever
        std::vector<std::string> steps;
        Played music;   // music started, in order
        Played effects; // effects played, in order
        // Switches as AudioUtil holds them at the end; nullopt means it has not settled them yet,
        // which is not the same as off.
        std::optional<bool> isBgm, isSound;
        // Read from the device in place at the end of the row, which after a "restart" is the new
        // one.
        float musicVolume, effectsVolume;
        // A nullopt value demands that the key is absent. Keys not listed are not checked.
        Stored after;
    };
    const Stored allOn = {{"IsAudioInit", true}, {"IsBgm", true}, {"IsSound", true}};
    // To trace a row, take "music switched off in one run stays off in the next": MENU starts
    // audibly, the switch stores IsBgm as false, and the restart forgets the fields but not that
    // value. The tap is then heard, the second request for MENU starts nothing, and the new device
    // ends at music volume 0 and effects volume 1.
    const std::vector<Case> cases = {
        {"nothing played yet leaves the switches unset and writes nothing",
         {},
         {},
         {},
         {},
         std::nullopt,
         std::nullopt,
         1.f,
         1.f,
         {{"IsAudioInit", std::nullopt}, {"IsBgm", std::nullopt}, {"IsSound", std::nullopt}}},
        {"first run turns both on and stores them, volumes untouched",
         {},
         {"tap", "music menu"},
         {{MENU, true}},
         {{TAP, true}},
         true,
         true,
         1.f,
         1.f,
         allOn},
        {"music off, battle music asked, music on: the menu music is heard again, the battle music never "
         "started",
         allOn,
         {"music menu", "music off", "music battle", "music on"},
         {{MENU, true}},
         {},
         true,
         true,
         1.f,
         1.f,
         allOn},
        {"the current music is not restarted",
         allOn,
         {"music menu", "music menu"},
         {{MENU, true}},
         {},
         true,
         true,
         1.f,
         1.f,
         allOn},
        {"a new music replaces the current one",
         allOn,
         {"music menu", "music battle", "music menu"},
         {{MENU, true}, {BATTLE, true}, {MENU, true}},
         {},
         true,
         true,
         1.f,
         1.f,
         allOn},
        {"effects off then on in the same run: the next effect is heard",
         allOn,
         {"effects off", "tap", "effects on", "tap"},
         {},
         {{TAP, true}},
         true,
         true,
         1.f,
         1.f,
         allOn},
        {"stored effects off: no effect plays, music does",
         {{"IsAudioInit", true}, {"IsBgm", true}, {"IsSound", false}},
         {"tap", "music menu"},
         {{MENU, true}},
         {},
         true,
         false,
         1.f,
         0.f,
         {{"IsAudioInit", true}, {"IsBgm", true}, {"IsSound", false}}},
        {"restart with music off: volume 0 from the start and no music starts",
         {{"IsAudioInit", true}, {"IsBgm", false}, {"IsSound", true}},
         {"tap", "music menu"},
         {},
         {{TAP, true}},
         false,
         true,
         0.f,
         1.f,
         {{"IsAudioInit", true}, {"IsBgm", false}, {"IsSound", true}}},
        {"across a restart: music switched off in one run stays off in the next",
         {},
         {"music menu", "music off", "restart", "tap", "music menu"},
         {{MENU, true}},
         {{TAP, true}},
         false,
         true,
         0.f,
         1.f,
         {{"IsAudioInit", true}, {"IsBgm", false}, {"IsSound", true}}},
        {"across a restart: the new run starts its music again",
         allOn,
         {"music menu", "restart", "music menu"},
         {{MENU, true}, {MENU, true}},
         {},
         true,
         true,
         1.f,
         1.f,
         allOn},
        {"first run, music switched off before anything played: the choice survives the first init",
         {},
         {"music off", "tap", "music menu"},
         {},
         {{TAP, true}},
         false,
         true,
         0.f,
         1.f,
         {{"IsAudioInit", true}, {"IsBgm", false}, {"IsSound", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture object, so each needs services and switches of its own.
        SetUp();
        music.clear();
        effects.clear();
        other.clear();
        // The settings have to be filled before the first step, since playing is what makes
        // AudioUtil read them.
        for (const auto& [key, value] : c.before)
            if (value) settings().setBool(key, *value);
        for (const auto& step : c.steps)
            run(step);
        collect();
        EXPECT_EQ(music, c.music);
        EXPECT_EQ(effects, c.effects);
        // The message is built only on failure, so front() is not called on an empty vector.
        EXPECT_TRUE(other.empty()) << "unexpected " << other.front();
        EXPECT_EQ(AudioUtil::isBgm(), c.isBgm);
        EXPECT_EQ(AudioUtil::isSound(), c.isSound);
        // Exact comparison of floats is fine here, as the expected volumes are just 0 and 1.
        EXPECT_EQ(audio().musicVolume(), c.musicVolume);
        EXPECT_EQ(audio().effectsVolume(), c.effectsVolume);
        for (const auto& [key, value] : c.after)
            EXPECT_EQ(stored(key), value) << key;
    }
}

// The switch has to survive a crash right after it is pressed, so each press reaches the disk at once.
TEST_F(AudioUtilTest, EverySwitchIsStoredAndFlushedAtOnce) {
    struct Case {
        const char* step;
        const char* key;
        bool value;
    };
    // Order matters: after the first init both switches are on, so each step really changes its
    // value, and the two "on" steps undo the two "off" steps.
    const std::vector<Case> cases = {
        {"music off", "IsBgm", false},
        {"effects off", "IsSound", false},
        {"music on", "IsBgm", true},
        {"effects on", "IsSound", true},
    };
    // Played on empty settings, this makes AudioUtil write its initial values now, so any flush
    // that causes stays out of the counts below.
    run("tap"); // the first init of the run
    for (const auto& c : cases) {
        int flushes = settings().flushCount();
        run(c.step);
        EXPECT_EQ(stored(c.key), c.value) << c.step;
        // Exactly one more: none would leave the change in memory only, and two would mean
        // needless disk work.
        EXPECT_EQ(settings().flushCount(), flushes + 1) << c.step;
    }
}

TEST_F(AudioUtilTest, PlaysTheFileFoundOnTheSearchPaths) {
    namespace fs = std::filesystem;
    // The names below are appended directly, so this path has to end with a separator.
    const std::string dir = engine::services().files.writablePath();
    fs::create_directories(dir + "sound");
    // The temporary stream closes at the end of the statement, so the file is on disk before it is
    // looked up.
    std::ofstream(dir + "sound/found.wav") << "RIFF";
    engine::services().files.addSearchPath(dir);

    AudioUtil::playEffect("sound/found.wav");
    AudioUtil::playBGMusic("sound/found.wav");
    // Asserted because the lines below index both events.
    ASSERT_EQ(audio().events.size(), 2u);
    EXPECT_EQ(audio().events[0].path, dir + "sound/found.wav");
    EXPECT_EQ(audio().events[1].path, dir + "sound/found.wav");
    // Neither call passes a second argument, so this checks the defaults: music loops, an effect
    // plays once.
    EXPECT_TRUE(audio().events[1].loop);
    EXPECT_FALSE(audio().events[0].loop);
}

} // namespace
