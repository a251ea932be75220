// Audio without a sound card: the mixer opens on the dummy driver and bad files are shrugged off.
#include "engine/Audio.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <type_traits>

// Covers three parts of the audio code: SdlAudio opening and closing the real mixer on SDL's dummy
// driver, RecordingAudio listing the calls it receives, and PeakLimiter working on a generated
// tone. The driver is chosen through an environment variable that the whole process shares, so
// each SdlAudio test sets it before it constructs the object.
TEST(SdlAudio, OpensOnTheDummyDriverAndIgnoresMissingFiles) {
    // SDL reads the variable when its audio starts, so it must be set before the constructor; the
    // 1 overwrites a value left by another test.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    dir.write("not-a-sound.wav", "this is text, not a RIFF file");
    testing::internal::CaptureStdout();
    {
        // The inner block destroys the mixer before the captured output is collected, so lines
        // printed while closing are caught too.
        engine::SdlAudio audio;
        EXPECT_FALSE(audio.silent());
        audio.playMusic(dir.file("absent.ogg"), true);
        audio.playEffect(dir.file("absent.wav"), false);
        audio.playEffect(dir.file("not-a-sound.wav"), true);
        audio.preloadEffect(dir.file("absent.wav"));
        audio.preloadMusic(dir.file("absent.ogg"));
        audio.stopMusic();
        audio.setMusicVolume(0.5f);
        audio.setEffectsVolume(2.f); // held to the 0..1 range
        EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
        EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.f);
        audio.setMusicVolume(-1.f);
        EXPECT_FLOAT_EQ(audio.musicVolume(), 0.f);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    for (const char* name : {"absent.ogg", "absent.wav", "not-a-sound.wav"})
        EXPECT_NE(log.find(dir.file(name)), std::string::npos) << "no console line for " << name << " in:\n"
                                                               << log;
}

TEST(SdlAudio, FallsBackToTheDummyDriverWhenTheDeviceFails) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStdout();
    {
        engine::SdlAudio audio;
        // Not silent means that a mixer did open, although the requested driver does not exist.
        EXPECT_FALSE(audio.silent());
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("dummy driver"), std::string::npos) << log;
    // The fallback leaves its choice in the environment, where it stays for later users of SDL
    // audio.
    EXPECT_STREQ(SDL_getenv("SDL_AUDIODRIVER"), "dummy");
}

// Two owners of the mixer would close it twice; a moved-from one must leave it open for the new owner.
static_assert(!std::is_copy_constructible_v<engine::SdlAudio> &&
              !std::is_copy_assignable_v<engine::SdlAudio>);
static_assert(std::is_nothrow_move_constructible_v<engine::SdlAudio>);

TEST(SdlAudio, AMovedMixerStaysOpenUntilItsLastOwnerCloses) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // An optional lets the second owner outlive the block and be destroyed at a chosen moment by
    // reset.
    std::optional<engine::SdlAudio> owner;
    {
        engine::SdlAudio first;
        first.setMusicVolume(0.25f);
        owner.emplace(std::move(first));
    }
    ASSERT_FALSE(owner->silent());
    EXPECT_FLOAT_EQ(owner->musicVolume(), 0.25f);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how many times the device has been opened, and 0 when it is closed.
    // The moved-from object has been destroyed by now, so a nonzero count shows that it left the
    // mixer alone.
    EXPECT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the moved-from object closed the mixer";
    owner.reset();
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);
}

TEST(RecordingAudio, RecordsWhatWouldBeHeard) {
    engine::RecordingAudio audio;
    audio.playMusic("menu.mp3", true);
    // Playing at volume 0 is still recorded, only marked as not audible. Effects and music go by
    // their own volume: shot.wav at 0 is inaudible, boom.wav at 0.3 is audible.
    audio.setEffectsVolume(0.f);
    audio.playEffect("shot.wav", false);
    audio.setEffectsVolume(0.3f);
    audio.playEffect("boom.wav", true);
    EXPECT_EQ(audio.currentMusic, "menu.mp3");
    audio.setMusicVolume(0.f);
    audio.playMusic("battle.mp3", false);
    // The stop is recorded with the path of the music it ended, battle.mp3, and currentMusic
    // becomes empty.
    audio.stopMusic();
    EXPECT_EQ(audio.currentMusic, "");
    struct Expected {
        const char* what;
        const char* path;
        bool loop, audible;
    };
    const Expected expected[] = {
        {"music", "menu.mp3", true, true},         {"effect", "shot.wav", false, false},
        {"effect", "boom.wav", true, true},        {"music", "battle.mp3", false, false},
        {"stopMusic", "battle.mp3", false, false},
    };
    // Must be an ASSERT: the loop runs over the recorded events and would read past the expected
    // array if there were more of them.
    ASSERT_EQ(audio.events.size(), std::size(expected));
    for (std::size_t i = 0; i < audio.events.size(); ++i) {
        EXPECT_EQ(audio.events[i].what, expected[i].what) << i;
        EXPECT_EQ(audio.events[i].path, expected[i].path) << i;
        EXPECT_EQ(audio.events[i].loop, expected[i].loop) << i;
        EXPECT_EQ(audio.events[i].audible, expected[i].audible) << i;
    }
}

TEST(SdlAudio, MixesInFloatsSoThatTheLimiterSeesSumsAboveFullScale) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudio audio;
    ASSERT_FALSE(audio.silent());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // A count of exactly 1 also shows that the mixers of earlier tests were closed.
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    // Float samples can go beyond 1.0, whereas an integer format would clip the sum before the
    // limiter saw it.
    EXPECT_EQ(format, AUDIO_F32SYS);
    EXPECT_EQ(rate, 44100);
}

TEST(PeakLimiter, HoldsOversUnderTheCeilingAndLetsQuietSoundThrough) {
    constexpr int RATE = 44100;
    engine::PeakLimiter limiter(RATE);
    // A quiet second, a loud half second (an 1.8-fold over), then quiet again: stereo, interleaved.
    std::vector<float> in;
    const auto tone = [&](double seconds, double level) {
        for (int i = 0; i < int(seconds * RATE); ++i) {
            const float v = float(level * std::sin(2 * M_PI * 440 * i / RATE));
            in.push_back(v);
            // The right channel is the left one inverted, so a limiter that averaged the two would
            // see silence.
            in.push_back(-v);
        }
    };
    tone(1, 0.5);
    // Bringing a peak of 1.8 down to 0.89 takes a gain of about 0.49; the 0.5 tones are under the
    // ceiling and need none.
    tone(0.5, 1.8);
    tone(1, 0.5);
    std::vector<float> out = in;
    // The limiter works in place, hence the copy, and is given frames, not samples: one frame
    // holds two samples here.
    limiter.process(out.data(), out.size() / 2, 2);
    float most = 0;
    for (float v : out)
        most = std::max(most, std::abs(v));
    EXPECT_LE(most, 0.89f + 1e-6f) << "an over passed the ceiling";
    // Covers the first second, RATE * 2 samples. Comparing equal indices also shows that the
    // limiter does not delay the sound.
    for (size_t i = 0; i < size_t(RATE) * 2; ++i)
        ASSERT_FLOAT_EQ(out[i], in[i]) << "the quiet start was touched at " << i;
    // Half a second after the over the gain is back: the quiet end plays at its own level.
    const size_t late = size_t(RATE * 2) * 2;
    // Starts at sample 176400, two seconds of stereo, while the loud part ended at 1.5 s. The
    // tolerance allows for a gain that is still approaching 1.
    for (size_t i = late; i < out.size(); ++i)
        ASSERT_NEAR(out[i], in[i], 0.01f) << "still turned down at " << i;
    EXPECT_GT(limiter.gain(), 0.99f);
}
