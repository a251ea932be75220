// SDL_mixer playback with a dummy-driver fallback and a silent mode, and the recording double.
#include "engine/Audio.h"

#include "engine/Log.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace engine {

namespace {
// The rate asked for; the device may open at another, so the constructor rebuilds the limiter with
// the real one.
constexpr int MIX_RATE = 44100;
}

// Loaded sounds by path, plus the limiter whose address the mixer's callback holds. Living on the
// heap, it keeps that address when the SdlAudio object is moved.
struct SdlAudio::Impl {
    std::map<std::string, Mix_Chunk*> effects;
    std::map<std::string, Mix_Music*> music;
    PeakLimiter limiter{MIX_RATE};
};

// recovery_ is the share of the missing gain regained per sample frame. At 44100 Hz and a release
// of 0.1 s it is 1 - exp(-1/4410), about 0.00023, so after 0.1 s some 37% of the reduction is
// left.
PeakLimiter::PeakLimiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling), recovery_(1.f - std::exp(-1.f / (releaseSeconds * static_cast<float>(sampleRate)))) {}

// Applies one gain to all channels of a frame, which keeps the stereo balance. gain_ carries over
// between calls, so the level does not jump where two buffers meet.
void PeakLimiter::process(float* interleaved, size_t frames, int channels) {
    for (size_t i = 0; i < frames; ++i) {
        float* frame = interleaved + i * static_cast<size_t>(channels);
        float peak = 0.f;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(frame[c]));
        gain_ += (1.f - gain_) * recovery_;
        // Cuts at once, within the same frame, while recovery is gradual. With ceiling 0.5, gain 1
        // and a peak of 2 the gain drops to 0.25 and the peak leaves at 0.5.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        for (int c = 0; c < channels; ++c)
            frame[c] *= gain_;
    }
}

namespace {

// Samples per mixing round. The dummy driver's thread sleeps a whole round at a time and closing the
// device waits for that sleep (some 60 ms at 1024), so there, where nobody listens, rounds are short.
constexpr int DEVICE_CHUNK = 1024, DUMMY_CHUNK = 64;

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The driver is chosen when the subsystem starts, so it can be asked for only after that.
    const char* driver = SDL_GetCurrentAudioDriver();
    const int chunk = driver && std::strcmp(driver, "dummy") == 0 ? DUMMY_CHUNK : DEVICE_CHUNK;
    // Floats: SDL adds the channels without clamping them, and the limiter (after the mix) keeps the sum
    // under full scale; the device gets the format it wants by conversion.
    if (Mix_OpenAudioDevice(MIX_RATE, AUDIO_F32SYS, 2, chunk, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        // Undoes the start above, so a failed attempt leaves nothing for close to balance.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Rounds to the nearest of the mixer's steps, 0 to 128: 0.5 gives 64 and 0.3 gives 38.
int toMixVolume(float v) {
    if (!(v > 0.f)) return 0; // also catches NaN
    if (v >= 1.f) return MIX_MAX_VOLUME;
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

float clampVolume(float v) {
    if (!(v > 0.f)) return 0.f;
    return v > 1.f ? 1.f : v;
}

} // namespace

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {
    open_ = openMixer();
    if (!open_) {
        // Copied now, because the second attempt may overwrite SDL's error text.
        std::string reason = SDL_GetError();
        // Machines without a sound card still run the game: the dummy driver accepts and discards output.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = openMixer();
        if (open_)
            logWarning("audio: no sound device (%s); using the dummy driver", reason.c_str());
        else
            logWarning("audio: cannot open any sound device (%s); running silent", SDL_GetError());
    }
    if (open_) {
        Mix_VolumeMusic(toMixVolume(musicVolume_));
        Mix_Volume(-1, toMixVolume(effectsVolume_));
        int rate = 0, channels = 0;
        Uint16 format = 0;
        // The callback reads the stream as floats, so it is installed only if the device really
        // opened in that format.
        if (Mix_QuerySpec(&rate, &format, &channels) == 1 && format == AUDIO_F32SYS && channels > 0) {
            // Must come before the callback is installed, as the audio thread may use the limiter
            // from then on.
            impl_->limiter = PeakLimiter(rate);
            Mix_SetPostMix(
                [](void* limiter, Uint8* stream, int bytes) {
                    int rate = 0, channels = 0;
                    Uint16 format = 0;
                    Mix_QuerySpec(&rate, &format, &channels);
                    // Bytes to frames: 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
                    const size_t frames = static_cast<size_t>(bytes) / sizeof(float) / static_cast<size_t>(channels);
                    static_cast<PeakLimiter*>(limiter)->process(reinterpret_cast<float*>(stream), frames, channels);
                },
                &impl_->limiter);
        }
    }
}

SdlAudio::~SdlAudio() {
    close();
}

// The source is left marked closed, so its destructor returns early and does not touch the impl_
// it gave away.
SdlAudio::SdlAudio(SdlAudio&& other) noexcept
    : impl_(std::move(other.impl_)), open_(std::exchange(other.open_, false)),
      musicVolume_(other.musicVolume_), effectsVolume_(other.effectsVolume_) {}

SdlAudio& SdlAudio::operator=(SdlAudio&& other) noexcept {
    if (this != &other) {
        // The sounds loaded here must be freed before the impl_ that lists them is replaced.
        close();
        impl_ = std::move(other.impl_);
        open_ = std::exchange(other.open_, false);
        musicVolume_ = other.musicVolume_;
        effectsVolume_ = other.effectsVolume_;
    }
    return *this;
}

// The order matters: the callback goes first because it uses the limiter, playback halts before
// its sounds are freed, and they are freed while the mixer is still open. A second call does
// nothing.
void SdlAudio::close() {
    if (!open_) return;
    open_ = false;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : impl_->effects)
        Mix_FreeChunk(chunk);
    for (auto& [path, music] : impl_->music)
        Mix_FreeMusic(music);
    impl_->effects.clear();
    impl_->music.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Loads a path once. A failure is not remembered, so the next request tries again.
void SdlAudio::preloadMusic(const std::string& path) {
    if (!open_ || impl_->music.count(path)) return;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        logWarning("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    impl_->music[path] = m;
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    preloadMusic(path);
    auto it = impl_->music.find(path);
    // Still absent means loading failed, which preloadMusic has already logged.
    if (it == impl_->music.end()) return;
    if (Mix_PlayMusic(it->second, loop ? -1 : 0) != 0)
        logWarning("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
}

void SdlAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudio::setMusicVolume(float v) {
    // Kept even when no device is open; only the mixer call depends on one.
    musicVolume_ = clampVolume(v);
    if (open_) Mix_VolumeMusic(toMixVolume(musicVolume_));
}

void SdlAudio::preloadEffect(const std::string& path) {
    if (!open_ || impl_->effects.count(path)) return;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        logWarning("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    impl_->effects[path] = c;
}

void SdlAudio::playEffect(const std::string& path, bool loop) {
    if (!open_) return;
    preloadEffect(path);
    auto it = impl_->effects.find(path);
    if (it == impl_->effects.end()) return;
    // Channel volume is set per play, as a channel may last have been used at another volume.
    int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    // A negative channel means the effect could not start, for example because all channels are
    // busy; it is dropped without a message.
    if (channel >= 0) Mix_Volume(channel, toMixVolume(effectsVolume_));
}

void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    // Channel -1 addresses all channels, so effects already sounding change too.
    if (open_) Mix_Volume(-1, toMixVolume(effectsVolume_));
}

void RecordingAudio::playMusic(const std::string& path, bool loop) {
    // The last field notes whether the music would be audible at the volume set at this moment.
    events.push_back({"music", path, loop, musicVolume_ > 0.f});
    currentMusic = path;
}

void RecordingAudio::stopMusic() {
    // Recorded before currentMusic is cleared, so the event names the track being stopped; with
    // none playing the name is empty.
    events.push_back({"stopMusic", currentMusic, false, musicVolume_ > 0.f});
    currentMusic.clear();
}

void RecordingAudio::playEffect(const std::string& path, bool loop) {
    events.push_back({"effect", path, loop, effectsVolume_ > 0.f});
}

} // namespace engine
