// Boots the real game headless for a test: a temporary writable folder, a fixed clock, a fixed seed and
// the recording native host and audio. Steps frames, taps, presses keys, reads the scene tree, screenshots.
#pragma once
#include "engine/Director.h"
#include "engine/KeyCode.h"
#include "engine/Renderer.h"
#include <memory>
#include <string>

class GameHarness {
  public:
    // A headless surface of w × h pixels (the default window: 540 × 960, visible height 1138).
    explicit GameHarness(int pixelWidth = 540, int pixelHeight = 960);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Loads the game's modules and runs its first scene.
    void start();

    void step(int frames = 1);
    // Press and release at a design point in the next frame.
    void tap(float x, float y);
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    void key(engine::KeyCode code);

    engine::Scene* scene() const { return engine::Director::instance().getRunningScene(); }
    std::string sceneName() const;
    std::uint64_t frame() const { return engine::Director::instance().frame(); }
    // The first node named `name` anywhere under the running scene.
    engine::Node* findByName(const std::string& name) const;

    // Renders the current frame as a window would, without reading it back.
    void draw();
    // Renders the current frame and writes a PNG; false (with the reason printed) on failure.
    bool screenshot(const std::string& path);
    const std::string& dataDir() const { return dataDir_; }
    engine::Renderer& renderer() const { return *renderer_; }

  private:
    std::unique_ptr<engine::Renderer> renderer_;
    std::string dataDir_;
};
