// The SDL libraries one run uses (SDL, SDL_image, SDL_ttf), started together and shut down together
// on every way out of the run.
#pragma once

namespace engine {

class SdlSession {
  public:
    // Prints why on stderr when SDL itself cannot start; a missing text renderer is only reported.
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return started_; }

  private:
    bool started_ = false, image_ = false, text_ = false;
};

} // namespace engine
