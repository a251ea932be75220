// Music and sound effects; the desktop plays through SDL_mixer and falls silent where no device exists.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The last stage of the mix: where overlapping sounds would pass the ceiling the gain drops at once, just
// enough, and recovers over the release, so a dense moment is turned down rather than clipped.
class PeakLimiter {
  public:
    explicit PeakLimiter(int sampleRate, float ceiling = 0.89f, float releaseSeconds = 0.1f);
    void process(float* interleaved, size_t frames, int channels);
    float gain() const { return gain_; }

  private:
    float ceiling_, recovery_, gain_ = 1.f;
};

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float v) = 0; // 0..1
    virtual float musicVolume() const = 0;
    virtual void playEffect(const std::string& path, bool loop) = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual float effectsVolume() const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void preloadMusic(const std::string& path) = 0;
};

// Opens SDL_mixer (mixing in floats, so that sums above full scale reach the limiter intact); tries the
// dummy driver when no device answers, and runs silent when that fails too.
class SdlAudio : public Audio {
  public:
    SdlAudio();
    ~SdlAudio() override;
    // One object owns the mixer: it may move, never be copied.
    SdlAudio(SdlAudio&&) noexcept;
    SdlAudio& operator=(SdlAudio&&) noexcept;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float v) override;
    float musicVolume() const override { return musicVolume_; }
    void playEffect(const std::string& path, bool loop) override;
    void setEffectsVolume(float v) override;
    float effectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& path) override;
    void preloadMusic(const std::string& path) override;
    bool silent() const { return !open_; }

  private:
    void close();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool open_ = false;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
};

// Records what would be heard.
class RecordingAudio : public Audio {
  public:
    struct Event {
        std::string what; // "music", "stopMusic", "effect"
        std::string path;
        bool loop = false;
        bool audible = false; // the relevant volume was above 0
    };
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float v) override { musicVolume_ = v; }
    float musicVolume() const override { return musicVolume_; }
    void playEffect(const std::string& path, bool loop) override;
    void setEffectsVolume(float v) override { effectsVolume_ = v; }
    float effectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string&) override {}
    void preloadMusic(const std::string&) override {}

    std::vector<Event> events;
    std::string currentMusic;
    float musicVolume_ = 1.f, effectsVolume_ = 1.f;
};

} // namespace engine
