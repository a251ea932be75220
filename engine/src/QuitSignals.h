// SIGINT and SIGTERM as a request to quit, taken between frames, so that `timeout` or Ctrl-C ends a run
// the way closing its window does.
#pragma once
#include <csignal>

namespace engine {

class QuitSignals {
  public:
    // Installs the handlers; the ones before are restored on destruction.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that came since the last call, or 0.
    int take();

  private:
    struct sigaction oldInt_ {
    }, oldTerm_{};
};

} // namespace engine
