// The window's events as the game sees them: the mouse as one touch (id 0), Escape as the back key,
// closing the window as the end of the run.
#pragma once

namespace engine {

class Director;
class Renderer;

class WindowEvents {
  public:
    // Handles every pending event; positions are converted to design space by `renderer`. True when the
    // window was closed: the run should quit.
    bool pump(Director& director, const Renderer& renderer);

  private:
    bool mouseDown_ = false;
};

} // namespace engine
