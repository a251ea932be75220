// The timed touches and keys of --input, handed to the Director on their frames.
#pragma once
#include "engine/AppOptions.h"
#include <optional>
#include <string>
#include <vector>

namespace engine {

class InputReplay {
  public:
    // An empty path replays nothing; an unreadable or malformed file gives nothing and the reason.
    static std::optional<InputReplay> load(const std::string& path, std::string& error);
    // Queues every event of `frame` and of earlier frames not yet queued.
    void feed(int frame, Director& director);

  private:
    std::vector<ScriptedInput> script_;
    std::size_t next_ = 0;
};

} // namespace engine
