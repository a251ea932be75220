#include "AudioUtil.h"

#include "engine/Services.h"
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

constexpr const char* KEY_AUDIO_INIT = "IsAudioInit";
constexpr const char* KEY_BGM = "IsBgm";
constexpr const char* KEY_SOUND = "IsSound";

std::optional<bool> bgmOn;
std::optional<bool> soundOn;
std::string currentMusic;

// A name the search paths cannot find is handed on as it is, so the audio reports the miss.
std::string resolve(const std::string& file) {
    std::string full = engine::services().files.fullPath(file);
    return full.empty() ? file : full;
}

// The battle plays several effects a frame: each name is looked up on the search paths once, and later
// plays find the path without touching the disk or building a string. The search paths are set once at
// start-up, before any sound.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> effectPaths;
const std::string& resolvedEffect(std::string_view file) {
    auto it = effectPaths.find(file);
    if (it == effectPaths.end()) {
        const std::string name(file);
        it = effectPaths.emplace(name, resolve(name)).first;
    }
    return it->second;
}

// A switch pressed before anything has played must still find the first-run values in place,
// or the first init would store "on" over the player's choice.
void ensureInit() {
    if (!bgmOn || !soundOn) AudioUtil::init();
}

void storeSwitch(const char* key, bool on) {
    auto& settings = *engine::services().settings;
    settings.setBool(key, on);
    settings.flush();
}

} // namespace

namespace AudioUtil {

void init() {
    auto& services = engine::services();
    auto& settings = *services.settings;
    if (!settings.getBool(KEY_AUDIO_INIT, false)) {
        settings.setBool(KEY_BGM, true);
        settings.setBool(KEY_SOUND, true);
        settings.setBool(KEY_AUDIO_INIT, true);
        settings.flush();
        bgmOn = true;
        soundOn = true;
        return; // the volumes stay at the audio's default
    }
    bgmOn = settings.getBool(KEY_BGM, false);
    soundOn = settings.getBool(KEY_SOUND, false);
    services.audio->setMusicVolume(*bgmOn ? 1.f : 0.f);
    services.audio->setEffectsVolume(*soundOn ? 1.f : 0.f);
}

void playBGMusic(const std::string& file, bool loop) {
    if (!bgmOn) init();
    if (file == currentMusic || !*bgmOn) return;
    currentMusic = file;
    engine::services().audio->playMusic(resolve(file), loop);
}

void playEffect(std::string_view file, bool loop) {
    if (!soundOn) init();
    if (!*soundOn) return;
    engine::services().audio->playEffect(resolvedEffect(file), loop);
}

void muteBGMusic() {
    ensureInit();
    bgmOn = false;
    engine::services().audio->setMusicVolume(0.f);
    storeSwitch(KEY_BGM, false);
}

void openBGMusic() {
    ensureInit();
    bgmOn = true;
    engine::services().audio->setMusicVolume(1.f);
    storeSwitch(KEY_BGM, true);
}

void muteEffect() {
    ensureInit();
    soundOn = false;
    engine::services().audio->setEffectsVolume(0.f);
    storeSwitch(KEY_SOUND, false);
}

void openEffect() {
    ensureInit();
    soundOn = true;
    engine::services().audio->setEffectsVolume(1.f);
    storeSwitch(KEY_SOUND, true);
}

std::optional<bool> isBgm() {
    return bgmOn;
}
std::optional<bool> isSound() {
    return soundOn;
}

void reset() {
    bgmOn.reset();
    soundOn.reset();
    currentMusic.clear();
    effectPaths.clear();
}

} // namespace AudioUtil
