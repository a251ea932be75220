// Draws the scene into a window or, headless, into an in-memory surface. Callers work in design space
// (640 wide, origin bottom left, y up); only this class converts to SDL's y-down pixels.
#pragma once
#include "engine/Types.h"
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Texture;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Renderer {
  public:
    static constexpr float DESIGN_WIDTH = 640;

    // Accelerated with vsync, else software. Null (with a console line) when neither can be made.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    // A frame of that size drawn by the software renderer: needs no video subsystem and gives the same
    // pixels on every run. It is drawn at the design size and scaled to pixelW × pixelH when read back.
    static std::unique_ptr<Renderer> createHeadless(int pixelW, int pixelH);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The design size fixed at creation: 640 × (pixel height × 640 / pixel width).
    Size designSize() const { return design_; }
    bool isHeadless() const { return surface_ != nullptr; }
    // For code that changes SDL's state itself (clip, target): the quads queued so far are sent first.
    SDL_Renderer* sdlRenderer() const {
        flush();
        return renderer_;
    }
    // Sends the queued quads to SDL. Needed only by code that kept the SDL renderer from before and
    // reads or retargets it after drawing through this class.
    void flush() const;

    // Clears the whole output to black and the design area to `clear`; later draws are clipped to the
    // design area, which is scaled to fit the output and centred (black bars on a resized window).
    void beginFrame(Color4B clear);
    void present();

    // `src`: the picture's rectangle in texture pixels from the top left, in its upright size. A rotated
    // picture is stored turned 90° clockwise, so it covers src.height × src.width texture pixels.
    // `corners`: where the picture's bottom-left, bottom-right, top-right and top-left land, in world
    // design coordinates. `tint`: colour multiplied in, with the alpha as opacity. Consecutive quads of one
    // texture and blend mode are queued and sent as one batch.
    void drawTexturedQuad(const Texture& texture, Rect src, bool rotated, const Vec2 corners[4], Color4B tint,
                          BlendMode blend);
    void drawColorQuad(const Vec2 corners[4], Color4B color, BlendMode blend);

    // A window position (mouse coordinates) in design space; outside the bars it lies beyond the design size.
    Vec2 windowToDesign(int x, int y) const;
    // A design point in the pixels drawn into (y down).
    Vec2 designToPixel(Vec2 p) const;

    // The frame drawn so far (call before present), as RGBA32, at the output size (headless: the size
    // asked for at creation).
    SurfacePtr readPixels(std::string* error = nullptr) const;
    bool savePng(const std::string& path, std::string* error = nullptr) const;

  private:
    Renderer();
    friend class Texture;
    SDL_Texture* upload(const Texture& texture);
    void forget(const Texture* texture);
    void updateLayout() const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless target
    Size design_;
    // Output pixels per design pixel and the design area's top-left corner in output pixels; refreshed
    // from the output size, which changes when the window is resized.
    mutable float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    mutable int outputW_ = 0, outputH_ = 0;
    int readW_ = 0, readH_ = 0; // headless: the size of the frame handed out by readPixels
    std::unordered_set<const Texture*> uploaded_;

    // The batch being gathered: quads of one texture and blend mode, in drawing order.
    struct Batch;
    std::unique_ptr<Batch> batch_;
};

} // namespace engine
