// Draws the scene into a window or, headless, into an in-memory surface. Callers work in design space
// (640 wide, origin bottom left, y up); only this class converts to SDL's y-down pixels.
#pragma once
#include "engine/Types.h"
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

namespace engine {

class Texture;

// A rectangle of output pixels, grown by each point added; empty until the first.
struct PixelBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 exclusive
    bool any = false;
    void add(float minX, float minY, float maxX, float maxY);
};

// What a part of the tree would draw, gathered instead of drawn.
struct DrawMeasure {
    struct Fill {
        float minX, minY, maxX, maxY; // output pixels
        Color4B color;
        BlendMode blend;
        bool upright;       // an axis-aligned rectangle
        int picturesBefore; // textured quads measured before it
    };
    PixelBounds pictures; // textured quads
    PixelBounds fills;    // colour quads
    std::vector<Fill> fillList;
    int pictureCount = 0;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Renderer {
  public:
    static constexpr float DESIGN_WIDTH = 640;

    // SDL's accelerated renderer with vsync; or, where that would itself draw in software (see
    // drawsWindowInMemory), the frame drawn in memory as headless and scaled onto the window's surface at
    // present. Null (with a console line) when nothing can draw there. The vsync is kept only where the
    // display keeps it (see vsyncWaitsForDisplay); elsewhere the frame pacer alone paces the frames.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    // Whether SDL's renderer of that name, asked for vsync, waits for the display rather than sleeping to
    // fake it. `glSwapInterval`: SDL_GL_GetSwapInterval() of a GL renderer's context (0: none took).
    static bool vsyncWaitsForDisplay(const char* rendererName, int glSwapInterval);
    // Whether a window is drawn in memory by this class's own loops rather than by SDL's renderer
    // `rendererName` (null: no accelerated one could be made): where that is GL on a software rasteriser
    // (`glRenderer`: its GL_RENDERER string), whose drawing is many times dearer than ours. A renderer the
    // user named (`askedDriver`: SDL_RENDER_DRIVER, null or empty when unset) is always SDL's.
    static bool drawsWindowInMemory(const char* askedDriver, const char* rendererName, const char* glRenderer);
    // A frame of that size drawn by the software renderer: needs no video subsystem and gives the same
    // pixels on every run. It is drawn at the design size and scaled to pixelW × pixelH when read back.
    static std::unique_ptr<Renderer> createHeadless(int pixelW, int pixelH);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The design size fixed at creation: 640 × (pixel height × 640 / pixel width).
    Size designSize() const { return design_; }
    // The frame is an in-memory surface drawn by this class's own loops: headless, or a window drawn so
    // (see drawsWindowInMemory). Its pixels can be read back without stalling a graphics card.
    bool drawsInMemory() const { return surface_ != nullptr; }
    // What draws the frame and how it is shown, for logs and benchmark labels.
    const std::string& describe() const { return description_; }
    // For code that changes SDL's state itself (clip, target): the quads queued so far are sent first.
    SDL_Renderer* sdlRenderer() const {
        flush();
        return renderer_;
    }
    // Sends the queued quads to SDL. Needed only by code that kept the SDL renderer from before and
    // reads or retargets it after drawing through this class.
    void flush() const;
    // Batches of quads sent to SDL so far, each one draw call (a state change for a GL driver).
    std::uint64_t drawCallCount() const { return drawCalls_; }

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
    // Uploads the texture now, so that its first draw finds it ready.
    void prepare(const Texture& texture);
    // Uploads the texture's next rows, about `budgetBytes` of pixels (at least one row), so that a large
    // picture goes up over several frames; true once it is all up. Drawing it before then uploads the rest.
    bool prepareRows(const Texture& texture, std::size_t budgetBytes);

    // Headless, pictures drawn scaled at a size drawn lately are copied from a picture stretched once to that
    // size; the copies kept stay under this many bytes, the least recently drawn going first. Menus and
    // battles draw 1.5 to 4 MB of them a frame (a battle's background 2.9 MB of that); a scale that keeps
    // changing (the bomb's ring, lasers growing) would fill any bound with sizes drawn once or twice.
    static constexpr std::size_t SCALED_COPY_BYTES = std::size_t(8) << 20;
    // A copy larger than this (1024 x 1024 pixels, past a frame's size) is not kept: such a picture is
    // stretched on each draw only where it is seen.
    static constexpr std::size_t SCALED_COPY_LARGEST = SCALED_COPY_BYTES / 2;
    // Nor one smaller than this (32 x 32 pixels, an enemy's health bar): stretching it where it is seen on
    // each draw costs about what copying it would, and a new size of it allocates nothing.
    static constexpr std::size_t SCALED_COPY_SMALLEST = 32 * 32 * 4;
    // A copy not drawn for this many frames goes, so that a screen left behind (the menus in a battle)
    // holds none.
    static constexpr std::uint64_t SCALED_COPY_FRAMES = 300;
    std::size_t scaledCopyBytes() const { return scaledBytes_; }
    std::size_t scaledCopyCount() const { return scaled_.size(); }

    // Draws every quad through SDL alone, without this class's own pixel loops and cached pictures, and
    // clipping nodes cut over the whole frame: the same pixels, slower. What the faster paths are checked
    // against.
    void setReferenceDrawing(bool on) { reference_ = on; }
    bool referenceDrawing() const { return reference_; }

    // While set, draws are not made: what each would draw is added to `m` instead. Null draws again.
    void setMeasuring(DrawMeasure* m);
    DrawMeasure* measuring() const { return measure_; }
    // Headless, on the frame itself: blends `c` over `area` (output pixels) exactly as a blended copy of a
    // picture of that one colour would. False when that cannot be done here (a window, another target).
    bool blendColourCopy(const SDL_Rect& area, Color4B c);
    // Likewise for an RGBA32 picture of `area`'s size (rows `area.w` pixels apart), blended over `area` as
    // SDL's blended copy of it would, under the current clip.
    bool blendPictureCopy(const SDL_Rect& area, const void* rgba);
    // An output-sized RGBA32 texture of the given access kept for offscreen work, one per slot; it lives
    // as long as this renderer (or until the output size changes) and its pixels are whatever was left.
    SDL_Texture* scratchLayer(int slot, int access);
    // Headless, for offscreen work without SDL's pixel loops: an output-sized ARGB8888 surface kept per
    // slot, its pixels whatever was left. While one is begun as the layer, draws land on it through this
    // class's own loops (the same pixels SDL would draw there); a draw only SDL could make is dropped, and
    // endLayer then says false. beginLayer is refused in a window, in reference drawing, on a target, or
    // while another layer is begun.
    SDL_Surface* layerSurface(int slot);
    bool beginLayer(SDL_Surface* layer);
    bool endLayer();
    bool onLayer() const { return screen_ != nullptr; }
    void missLayer() { layerMissed_ = true; }
    // While set, colour quads are not drawn (an offscreen layer already holds them).
    void setDroppingFills(bool on) { droppingFills_ = on; }

    // A window position (mouse coordinates) in design space; outside the bars it lies beyond the design size.
    Vec2 windowToDesign(int x, int y) const;
    // A design point in the pixels drawn into (y down).
    Vec2 designToPixel(Vec2 p) const;

    // The frame drawn so far (call before present), as RGBA32, at the output size (headless: the size
    // asked for at creation; a window: its pixels, bars included).
    SurfacePtr readPixels(std::string* error = nullptr) const;
    bool savePng(const std::string& path, std::string* error = nullptr) const;

    // Writes RGBA32 pixels (rows `pitch` bytes apart) into `area` of the texture (texture pixels from the
    // top left), uploading it here first: into its pixels in memory if it holds them, and into its upload,
    // without allocating when that is held in one of the common 32-bit layouts (else it is uploaded again
    // whole at its next draw). Headless, a texture made in memory is then held by its upload alone, so a
    // picture drawn into piece by piece keeps one copy of its pixels.
    void writePixels(const Texture& texture, const SDL_Rect& area, const void* rgba, int pitch);

  private:
    Renderer();
    friend class Texture;
    SDL_Texture* upload(const Texture& texture);
    void forget(const Texture* texture);
    // The upload in parts: an empty texture of the picture's size, then its rows top first.
    bool beginRows(const Texture& texture);
    void uploadRows(const Texture& texture, int rows);
    // Headless, the pixels of an uploaded texture read back as RGBA32 (a new surface); null in a window.
    SDL_Surface* readBack(const Texture& texture) const;
    // Headless, a picture scaled by an upright quad (`part` of its texture to `at` in output pixels) whose
    // size was drawn lately: its copy at that pixel size, stretched once as SDL stretches it for each scaled
    // copy, so the frame copies it one to one. Null when it is not kept (drawn once so far, too large, no
    // room left) or cannot be drawn that way (see stretchedAsSdlDoes). `from`: the part of the copy to draw
    // (a picture cut to changing lengths keeps one copy for all its cuts).
    SDL_Texture* scaledCopy(const Texture& texture, SDL_Texture* t, const SDL_Vertex v[4],
                            const SDL_Rect& part, const SDL_Rect& at, SDL_Rect& from);
    // Headless, the scaled copy drawn straight onto the frame, stretching only the pixels it covers there, as
    // SDL would have stretched them. False when SDL must draw it.
    bool stretchOnto(SDL_Texture* t, const SDL_Rect& part, const SDL_Rect& at, Color4B tint, BlendMode blend);
    // Whether SDL's scaled copy of `part` to `at` is its whole stretch cut to the frame and the clip (not
    // when a clip cuts it inside the frame), on the frame or a target, from a texture whose pixels can be
    // read.
    bool stretchedAsSdlDoes(const SDL_Rect& part, const SDL_Rect& at, SDL_Texture* t) const;
    // The current clip rectangle cut to the frame (headless).
    SDL_Rect clipArea() const;
    void dropScaledCopies(const Texture* texture);
    // Headless, an upright picture copied one to one: SDL's blit of it, by the renderer's own pixel loop
    // (see copyPicture). False when SDL would draw it otherwise (mirrored, stretched, another target).
    bool copyOneToOne(SDL_Texture* t, const SDL_Vertex v[4], Color4B tint, BlendMode blend);
    // The same for `part` of a headless texture (inside it) to `at`, of the same size.
    bool copyPart(SDL_Texture* t, const SDL_Rect& part, const SDL_Rect& at, Color4B tint, BlendMode blend);
    void dropStaleScaledCopies();
    // Headless, an upright quad the paths above leave (mirrored, or its corners not a whole rectangle of
    // pixels): what SDL's software renderer makes of it, a mirrored blit or two triangles, drawn here.
    // False, nothing drawn, when SDL must draw it.
    bool drawUprightAsSdl(SDL_Texture* t, const SDL_Vertex v[4], Color4B tint, BlendMode blend);
    // Headless, a picture at an angle: the triangles `indices` (three a triangle) of `v` drawn as SDL's
    // software renderer draws them (see SdlTriangle). False, nothing drawn, when SDL must draw them.
    bool drawTriangles(SDL_Texture* t, const SDL_Vertex* v, const int* indices, int count, Color4B tint,
                       BlendMode blend);
    void updateLayout() const;
    // A fixed threshold for blocks to get mappings of their own (see its definition); set by the first
    // renderer made.
    static void keepPicturesInTheirOwnMappings();
    // A frame in memory (headless, or for a window) of the design size for a pixelW × pixelH output.
    static std::unique_ptr<Renderer> createInMemory(int pixelW, int pixelH);
    // A window drawn in memory: the frame scaled into the window's surface, then shown.
    void presentInWindow();
    // Where the frame lands in a w × h output: scaled to fit and centred, black bars around it.
    SDL_Rect shownArea(int w, int h) const;
    // The frame scaled into `to` (any layout SDL converts to), smoothed as readPixels smooths a headless frame, and
    // letterboxed. False (SDL's error set) when SDL cannot scale or convert it.
    bool showFrame(SDL_Surface* to) const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    // The frame drawn in memory: headless, or a window's (this class's comments call both "headless").
    SDL_Surface* surface_ = nullptr;
    Size design_;
    // Output pixels per design pixel and the design area's top-left corner in output pixels; refreshed
    // from the output size, which changes when the window is resized.
    mutable float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    mutable int outputW_ = 0, outputH_ = 0;
    int readW_ = 0, readH_ = 0; // headless: the size of the frame handed out by readPixels
    std::string description_;
    // A window drawn in memory: its surface seen in the frame's layout (the same bytes), and the frame
    // scaled for a window surface of another layout; both remade when the surface changes.
    mutable SurfacePtr windowView_, shownScratch_;
    bool presentFailed_ = false;
    std::unordered_set<const Texture*> uploaded_;
    bool reference_ = false;
    DrawMeasure* measure_ = nullptr;
    struct Scratch {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0, access = 0;
    };
    std::vector<Scratch> scratch_;
    std::vector<SurfacePtr> layers_;
    SDL_Surface* screen_ = nullptr; // the headless frame while a layer stands in for it
    mutable bool layerMissed_ = false;
    bool droppingFills_ = false;

    // Scaled copies, keyed by the SDL texture, the quad's texture coordinates and its size in pixels.
    struct ScaledKey {
        SDL_Texture* texture;
        float u0, v0, u1, v1;
        int w, h;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledCopy {
        SDL_Texture* copy = nullptr;
        const Texture* source = nullptr;
        std::uint64_t lastUse = 0;
        std::size_t bytes = 0;
        // A cut picture's copy (see scaledCopy): the rows of the picture stretched into its top rows, and
        // into how many.
        int cutY = -1, cutRows = 0, cutTo = 0;
    };
    using ScaledCopies = std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash>;
    ScaledCopies scaled_;
    // Destroys one kept copy (drawing what a batch still holds of it first); the entry after it.
    ScaledCopies::iterator dropScaledCopy(ScaledCopies::iterator it);
    // Copies left undrawn for SCALED_COPY_FRAMES, their entries and textures kept as spares for as long
    // again (their bytes still counted, `lastUse` the frame they were left): a new size that no copy can
    // take takes the smallest spare that fits before a texture is made, so that a battle's late arrivals
    // reuse what its earlier waves left. The first to go when room is needed.
    static constexpr std::size_t SCALED_COPY_SPARES = 32;
    std::vector<ScaledCopies::node_type> spares_;
    void dropSpare(std::size_t i);
    std::size_t scaledBytes_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<std::uint32_t> writeRows_; // writePixels' pixels in the uploaded layout, reused

    // The batch being gathered: quads of one texture and blend mode, in drawing order.
    struct Batch;
    std::unique_ptr<Batch> batch_;
    mutable std::uint64_t drawCalls_ = 0;
};

} // namespace engine
