// TrueType labels: fonts opened once per file, size and outline, text rendered blended (with an optional
// outline).
#include "engine/Label.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

namespace {

// resolveFont falls back to these two when the file lookup finds nothing for a name.
constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* FALLBACK_BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Fonts opened once per file, size and outline. The file is read into memory once, so the glyph loads
// read memory rather than seek and read the file; and a font keeps its outline for life, since changing
// the outline of an open font throws away its glyph cache. Our own reference on the font library keeps
// them valid when the application calls TTF_Quit and starts again (TTF_Init and TTF_Quit count); both go
// when the cache does.
class FontCache {
  public:
    // A copy would hold the same font pointers and close them a second time.
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    static FontCache& instance() {
        static FontCache cache;
        return cache;
    }
    ~FontCache() { close(); }

    TTF_Font* open(const std::string& path, int size, int outline) {
        auto key = std::make_tuple(path, size, outline);
        // The stored entry may be a null from an earlier failure; only close() lets that font be
        // tried again.
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        if (!started_) {
            // Nothing is stored on this path, so the next call tries to start the library again.
            if (TTF_Init() != 0) {
                logWarning("Label: cannot start the font renderer: %s", TTF_GetError());
                return nullptr;
            }
            started_ = true;
        }
        TTF_Font* f = nullptr;
        if (const std::vector<char>* data = file(path)) {
            // SDL reads the bytes in place without copying them, so the entry in files_ must
            // outlive the font. The 1 makes the font own the stream and free it on closing.
            f = TTF_OpenFontRW(SDL_RWFromConstMem(data->data(), int(data->size())), 1, size);
            if (f && outline > 0) TTF_SetFontOutline(f, outline);
        }
        // TTF_GetError is SDL's own error string, so it also explains a file that could not be
        // read.
        if (!f) logWarning("Label: cannot open font %s: %s", path.c_str(), TTF_GetError());
        // A failure is remembered too, so a bad font prints once rather than on every change.
        fonts_[key] = f;
        return f;
    }

    // The order matters: fonts close while the library is still running and before the bytes they
    // read are freed. TTF_Quit runs only to balance our own TTF_Init, and a later open() starts
    // everything afresh.
    void close() {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        fonts_.clear();
        files_.clear();
        if (started_) TTF_Quit();
        started_ = false;
    }

  private:
    FontCache() = default;
    // The whole font file, read once; null (with SDL's error set) when it cannot be read.
    const std::vector<char>* file(const std::string& path) {
        if (auto it = files_.find(path); it != files_.end()) return &it->second;
        std::size_t size = 0;
        void* bytes = SDL_LoadFile(path.c_str(), &size);
        if (!bytes) return nullptr;
        std::vector<char> data(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + size);
        SDL_free(bytes);
        // Map entries stay where they are as others are added, so this pointer holds until
        // close().
        return &files_.emplace(path, std::move(data)).first->second;
    }

    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::map<std::string, std::vector<char>> files_; // read by the fonts above as long as they are open
    bool started_ = false;
};

TTF_Font* openFont(const std::string& path, int size, int outline) {
    return FontCache::instance().open(path, size, outline);
}

int wrappedAlign(TextAlign a) {
    switch (a) {
    case TextAlign::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left:
        break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// Returns a new surface that the caller owns, or null on failure. The alignment is state of the
// shared cached font, so it is set before every render. A wrap of 0 breaks lines only at newlines.
SDL_Surface* renderText(TTF_Font* font, const std::string& text, Color4B c, int wrap, TextAlign align) {
    TTF_SetFontWrappedAlign(font, wrappedAlign(align));
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {c.r, c.g, c.b, c.a}, wrap);
}

} // namespace

// Labels keep a texture and no font pointer, so existing ones still draw afterwards; their next
// rebuild opens the font again.
void Label::closeFonts() {
    FontCache::instance().close();
}

// Tries the game's files first, then picks a fallback by looking for "bold" in any letter case: a
// missing "Title-BOLD.ttf" gives the bold one.
std::string Label::resolveFont(const std::string& name) {
    std::string path = services().files.fullPath(name);
    if (!path.empty()) return path;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return lower.find("bold") != std::string::npos ? FALLBACK_BOLD_FONT : FALLBACK_FONT;
}

// Fills the fields directly rather than through the setters, so the text is rendered once instead
// of after each change.
std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font, float size,
                                     Size dimensions, TextAlign align) {
    auto l = std::make_shared<Label>();
    l->text_ = text;
    l->font_ = font;
    l->size_ = size;
    l->dimensions_ = dimensions;
    l->align_ = align;
    l->rebuild();
    return l;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

// Like the other setters, returns early on an unchanged value, because a rebuild renders the text
// and makes a new texture.
void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Label::setFontName(const std::string& font) {
    if (font == font_) return;
    font_ = font;
    rebuild();
}

void Label::setFontSize(float size) {
    if (size == size_) return;
    size_ = size;
    rebuild();
}

void Label::setTextColor(Color4B c) {
    if (c == textColor_) return;
    textColor_ = c;
    rebuild();
}

void Label::setAlignment(TextAlign a) {
    if (a == align_) return;
    align_ = a;
    rebuild();
}

void Label::setDimensions(float width, float height) {
    if (width == dimensions_.width && height == dimensions_.height) return;
    dimensions_ = {width, height};
    rebuild();
}

void Label::enableOutline(Color4B color, int thickness) {
    // Clamped before the comparison, so -3 on a label without an outline counts as no change when
    // the colour matches.
    thickness = std::max(0, thickness);
    if (color == outlineColor_ && thickness == outline_) return;
    outlineColor_ = color;
    outline_ = thickness;
    rebuild();
}

// Renders the text into a new texture, then works out the content size and where the text sits in
// it. The old texture goes first, so empty text or a failed render leaves nothing to draw, though
// the box is still updated.
void Label::rebuild() {
    texture_ = nullptr;
    Size box = dimensions_;
    const std::string path = text_.empty() ? std::string() : resolveFont(font_);
    // Rounded to whole points and at least 1: 17.5 opens size 18, 0.3 opens size 1.
    const int points = std::max(1, int(std::lround(size_)));
    TTF_Font* font = text_.empty() ? nullptr : openFont(path, points, 0);
    SDL_Surface* surface = nullptr;
    if (font) {
        int wrap = dimensions_.width > 0 ? int(dimensions_.width) : 0;
        if (outline_ > 0) {
            // The outlined glyphs come from a separate font entry and form the lower layer, onto
            // which the plain text is copied.
            TTF_Font* outlined = openFont(path, points, outline_);
            surface = outlined ? renderText(outlined, text_, outlineColor_,
                                            wrap > 0 ? wrap + 2 * outline_ : 0, align_)
                               : nullptr;
            SDL_Surface* fill = renderText(font, text_, textColor_, wrap, align_);
            if (surface && fill) {
                SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
                // Outlined glyphs reach further out by the thickness on each side, so the fill
                // moves in by that much on both axes.
                SDL_Rect at{outline_, outline_, fill->w, fill->h};
                SDL_BlitSurface(fill, nullptr, surface, &at);
            }
            if (fill) SDL_FreeSurface(fill);
        } else {
            surface = renderText(font, text_, textColor_, wrap, align_);
        }
        if (!surface) logWarning("Label: cannot render \"%s\": %s", text_.c_str(), TTF_GetError());
    }
    Size textSize;
    if (surface) {
        textSize = {float(surface->w), float(surface->h)};
        texture_ = Texture::createFromSurface(surface);
    }
    // Each axis is settled separately: a width of 200 with a height of 0 wraps at 200 and grows as
    // tall as the text.
    if (box.width <= 0) box.width = textSize.width;
    if (box.height <= 0) box.height = textSize.height;
    float x = 0;
    // With a box 200 wide and text 120 wide, centred text starts at 40 and right-aligned text at
    // 80.
    if (align_ == TextAlign::Center) x = (box.width - textSize.width) / 2;
    if (align_ == TextAlign::Right) x = box.width - textSize.width;
    // Node space is y up, so this puts the text at the top: a 50 high box with 20 high text gives
    // y = 30. Text taller than the box gets a negative y and hangs out below.
    textOrigin_ = {x, box.height - textSize.height};
    setContentSize(box);
}

void Label::draw(Renderer& r, const VisitState& self) {
    if (!texture_) return;
    float w = float(texture_->width()), h = float(texture_->height());
    // Corners run from the bottom left counter-clockwise, in node space until the world transform
    // is applied.
    Vec2 c[4] = {textOrigin_, textOrigin_ + Vec2(w, 0), textOrigin_ + Vec2(w, h), textOrigin_ + Vec2(0, h)};
    for (auto& p : c)
        p = self.world.apply(p);
    // Clamped first so the result fits a byte; an opacity of 0.5 gives 127.5, which rounds to 128.
    auto a = static_cast<std::uint8_t>(std::lround(std::clamp(self.opacity, 0.f, 1.f) * 255));
    r.drawTexturedQuad(*texture_, Rect(0, 0, w, h), false, c, {self.color.r, self.color.g, self.color.b, a},
                       BlendMode::Normal);
}

} // namespace engine
