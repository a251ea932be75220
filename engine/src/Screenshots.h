// The screenshots a run was asked for, written after their frames. Every write is checked: a picture that
// did not reach the disk whole is reported and removed, never announced as written.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

class Renderer;

// Encodes `pixels` as PNG and writes it to `path`; false with the reason in `error` on any failure.
bool writePng(SDL_Surface* pixels, const std::string& path, std::string& error);

class Screenshots {
  public:
    explicit Screenshots(const std::vector<std::pair<int, std::string>>& wanted);
    bool dueAt(int frame) const { return byFrame_.count(frame) != 0; }
    // Writes those due after `frame` from what `renderer` has drawn; false when any failed (printed).
    bool writeDue(int frame, const Renderer& renderer) const;
    // Reports those due after `lastFrame`, which the run ended before; false when there are any.
    bool reportUnreached(int lastFrame) const;

  private:
    std::multimap<int, std::string> byFrame_;
};

} // namespace engine
