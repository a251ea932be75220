// The services the game reaches through one place, so tests can swap each for a double.
#pragma once
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Http.h"
#include "engine/NativeHost.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/UserSettings.h"
#include "engine/Uuid.h"
#include <memory>

namespace engine {

struct Services {
    std::unique_ptr<UserSettings> settings;
    FileUtils files;
    std::unique_ptr<Clock> clock;
    Random random;
    std::unique_ptr<UuidSource> uuid;
    TargetPlatform platform = TargetPlatform::Linux;
    std::unique_ptr<NativeHost> native;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Audio> audio;
};

Services& services();

// Doubles for every service: memory settings, a fixed clock at 2026-01-01 12:00, seed 1, sequential
// UUIDs, the recording host and audio, a real HTTP client (tests point it at loopback).
void installTestServices();

} // namespace engine
