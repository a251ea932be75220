// Where a run draws: a window, or headless an in-memory picture. Refuses a window that nobody could see.
#pragma once
#include "engine/AppOptions.h"
#include "engine/Renderer.h"
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class AppOutput {
  public:
    // Null with the reason in `error` when neither the window nor its renderer can be made.
    static std::unique_ptr<AppOutput> open(const AppOptions& options, const std::string& title,
                                           std::string& error);
    ~AppOutput();
    AppOutput(const AppOutput&) = delete;
    AppOutput& operator=(const AppOutput&) = delete;

    Renderer& renderer() { return *renderer_; }
    bool hasWindow() const { return window_ != nullptr; }

  private:
    AppOutput() = default;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace engine
