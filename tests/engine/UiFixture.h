// Shared pieces of the UI tests: a running scene that receives touches through the global dispatcher,
// frames stepped by a scheduler, and captured console lines.
#pragma once
#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

struct UiScene : ::testing::Test {
    engine::ScenePtr scene = engine::Scene::create();
    engine::Scheduler scheduler;

    UiScene() { scene->onEnter(); }
    ~UiScene() override {
        scene->onExit();
        scene->cleanup();
        engine::Node::releaseRemovedNodes();
    }

    void touch(engine::TouchPhase phase, engine::Vec2 p) {
        engine::eventDispatcher().dispatchTouch(phase, 0, p, scene.get());
    }
    void tap(engine::Vec2 p) {
        touch(engine::TouchPhase::Began, p);
        touch(engine::TouchPhase::Ended, p);
    }
    // Down at `from`, through `steps` even moves, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5) {
        touch(engine::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            touch(engine::TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)));
        touch(engine::TouchPhase::Ended, to);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            scheduler.tick({scene.get()});
    }
};

// The console lines printed while it lives.
struct ConsoleCapture {
    ConsoleCapture() { ::testing::internal::CaptureStdout(); }
    std::vector<std::string> lines() {
        std::string all = ::testing::internal::GetCapturedStdout();
        std::vector<std::string> out;
        std::istringstream in(all);
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
};
