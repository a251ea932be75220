#include "Atlas.h"

#include "AtlasTable.h"

#include "Draw.h"
#include "Output.h"
#include "Packer.h"

#include "Plist.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace artgen {

namespace {

struct Surface {
    cairo_surface_t* surface;
    cairo_t* cr;
    Surface(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// Fades a picture's alpha to 0 over its outermost pixels (premultiplied: every channel scales).
void featherEdges(cairo_surface_t* surface) {
    constexpr double FEATHER = 4;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            if (edge >= FEATHER) continue;
            const double t = edge / FEATHER, k = t * t * (3 - 2 * t);
            unsigned char* px = data + static_cast<std::ptrdiff_t>(y) * stride + x * 4;
            for (int c = 0; c < 4; ++c)
                px[c] = static_cast<unsigned char>(std::lround(px[c] * k));
        }
    cairo_surface_mark_dirty(surface);
}

// Fills the padding round a tile that scrolls as copies edge to edge: above it its own bottom rows, below
// it its top rows, beside it its edge columns. A filtered texture then blends each edge with what truly
// follows it on screen, not with the atlas's transparent gap, which would show as a line at the joint.
void extrudeWrapping(cairo_surface_t* surface, int fx, int fy, int fw, int fh) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int aw = cairo_image_surface_get_width(surface), ah = cairo_image_surface_get_height(surface);
    const auto px = [&](int x, int y) { return data + static_cast<std::ptrdiff_t>(y) * stride + x * 4; };
    // One pixel: the gap between two frames is shared, and a filter reaches at most one texel past an edge.
    for (int x = 0; x < fw; ++x) {
        if (fy > 0) std::memcpy(px(fx + x, fy - 1), px(fx + x, fy + fh - 1), 4);
        if (fy + fh < ah) std::memcpy(px(fx + x, fy + fh), px(fx + x, fy), 4);
    }
    for (int y = std::max(0, fy - 1); y < std::min(ah, fy + fh + 1); ++y) {
        if (fx > 0) std::memcpy(px(fx - 1, y), px(fx, y), 4);
        if (fx + fw < aw) std::memcpy(px(fx + fw, y), px(fx + fw - 1, y), 4);
    }
    cairo_surface_mark_dirty(surface);
}

void paintFrameAt(cairo_t* cr, const FrameSpec& f, double x, double y, double scale) {
    if (floatsFree(f.paint, f.variant)) {
        Surface one(f.pixelW(), f.pixelH());
        cairo_scale(one.cr, f.density, f.density);
        f.paint(one.cr, f.w, f.h, f.variant);
        featherEdges(one.surface);
        saved(cr, [&] {
            cairo_translate(cr, x, y);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, one.surface, 0, 0);
            cairo_paint(cr);
        });
        return;
    }
    saved(cr, [&] {
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale * f.density, scale * f.density);
        cairo_rectangle(cr, 0, 0, f.w, f.h);
        cairo_clip(cr);
        cairo_new_path(cr);
        f.paint(cr, f.w, f.h, f.variant);
        // A painter may end on a preserved path (an outline stroke); it must not leak into what follows.
        cairo_new_path(cr);
    });
}

std::string sheetName(std::string_view plist) {
    std::string s(plist);
    if (s.starts_with("res/")) s = s.substr(4);
    std::replace(s.begin(), s.end(), '/', '_');
    if (s.ends_with(".plist")) s.resize(s.size() - 6);
    return s + "_sheet.png";
}

// A frame drawn finer than it shows is large in pixels, and mostly empty in its early frames (a ring that
// grows): it is drawn on its own and only the box round its visible pixels goes into the texture.
struct Trimmed {
    std::unique_ptr<Surface> picture;
    int x = 0, y = 0, w = 0, h = 0; // the box kept, in the picture's pixels
};

// What is fainter than this at a picture's rim is dropped (2 of 255: invisible).
constexpr unsigned char TRIM_ALPHA = 2;

Trimmed drawTrimmed(const FrameSpec& f) {
    Trimmed t;
    t.picture = std::make_unique<Surface>(f.pixelW(), f.pixelH());
    cairo_t* cr = t.picture->cr;
    cairo_scale(cr, f.density, f.density);
    f.paint(cr, f.w, f.h, f.variant);
    cairo_surface_t* surface = t.picture->surface;
    if (floatsFree(f.paint, f.variant)) featherEdges(surface);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface), pw = f.pixelW(), ph = f.pixelH();
    int x0 = pw, y0 = ph, x1 = -1, y1 = -1;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            if (data[static_cast<std::ptrdiff_t>(y) * stride + x * 4 + 3] > TRIM_ALPHA) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0; // an empty picture keeps one pixel
    // One pixel more all round, so that the box's own border is (nearly) clear and shows no edge; kept
    // symmetric about the centre, so the trimmed picture needs no offset and mirrors true.
    const int mx = std::max(0, std::min(x0, pw - 1 - x1) - 1),
              my = std::max(0, std::min(y0, ph - 1 - y1) - 1);
    t.x = mx;
    t.y = my;
    t.w = pw - 2 * mx;
    t.h = ph - 2 * my;
    return t;
}

} // namespace

bool writeAtlas(const AtlasSpec& atlas, const std::filesystem::path& outDir) {
    std::vector<PackRect> sizes;
    std::vector<Trimmed> trimmed(atlas.frames.size());
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const auto& f = atlas.frames[i];
        if (f.density > 1) {
            trimmed[i] = drawTrimmed(f);
            sizes.push_back({0, 0, trimmed[i].w, trimmed[i].h});
        } else {
            sizes.push_back({0, 0, f.pixelW(), f.pixelH()});
        }
    }
    const auto packed = packFrames(sizes);
    if (!packed) {
        std::fprintf(stderr, "artgen: the frames of %.*s do not fit a %dx%d texture\n",
                     static_cast<int>(atlas.plist.size()), atlas.plist.data(), MAX_TEXTURE_SIDE,
                     MAX_TEXTURE_SIDE);
        return false;
    }
    Surface s(packed->width, packed->height);
    std::vector<PlistFrame> frames;
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const auto& r = packed->rects[i];
        if (const Trimmed& t = trimmed[i]; t.picture) {
            saved(s.cr, [&] {
                cairo_rectangle(s.cr, r.x, r.y, r.w, r.h);
                cairo_clip(s.cr);
                cairo_set_source_surface(s.cr, t.picture->surface, r.x - t.x, r.y - t.y);
                cairo_paint(s.cr);
            });
            frames.push_back({std::string(atlas.frames[i].name), r.x, r.y, r.w, r.h, atlas.frames[i].density,
                              atlas.frames[i].pixelW(), atlas.frames[i].pixelH(), t.x, t.y});
            continue;
        }
        paintFrameAt(s.cr, atlas.frames[i], r.x, r.y, 1.0);
        if (wrapsVertically(atlas.frames[i].paint, atlas.frames[i].variant))
            extrudeWrapping(s.surface, r.x, r.y, r.w, r.h);
        frames.push_back({std::string(atlas.frames[i].name), r.x, r.y, r.w, r.h, atlas.frames[i].density});
    }
    if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: drawing %.*s failed: %s\n", static_cast<int>(atlas.plist.size()),
                     atlas.plist.data(), cairo_status_to_string(cairo_status(s.cr)));
        return false;
    }
    const std::filesystem::path texture(atlas.texture);
    return writePng(outputPath(outDir, atlas.texture), s.surface) &&
           writeTextFile(outputPath(outDir, atlas.plist),
                         framePlist(frames, texture.filename().string(), packed->width, packed->height));
}

bool writeContactSheet(const AtlasSpec& atlas, const std::filesystem::path& sheetDir) {
    constexpr int CELL = 180, BOX = 150, LABEL = 34, COLUMNS = 6;
    const int count = static_cast<int>(atlas.frames.size());
    const int columns = std::min(COLUMNS, std::max(1, count));
    const int rows = (count + columns - 1) / columns;
    const int header = 36;
    Surface s(columns * CELL, header + rows * (CELL + LABEL));
    cairo_t* cr = s.cr;
    setColor(cr, hexColor(0x22252E));
    cairo_paint(cr);
    selectFont(cr, 16, Weight::Bold);
    drawPlainText(cr, atlas.plist, 10, 24, WHITE);
    for (int i = 0; i < count; ++i) {
        const auto& f = atlas.frames[i];
        const int row = i / columns; // whole rows
        const double cx = (i % columns) * CELL, cy = header + row * (CELL + LABEL);
        // Checkerboard shows where the frame is transparent.
        for (int ty = 0; ty < BOX; ty += 10)
            for (int tx = 0; tx < BOX; tx += 10) {
                setColor(cr, ((tx + ty) / 10) % 2 ? hexColor(0x5A5F6E) : hexColor(0x474B57));
                cairo_rectangle(cr, cx + 15 + tx, cy + 10 + ty, 10, 10);
                cairo_fill(cr);
            }
        const int pw = f.pixelW(), ph = f.pixelH();
        const double scale = std::min(1.0, std::min(double(BOX) / pw, double(BOX) / ph));
        paintFrameAt(cr, f, cx + 15 + (BOX - pw * scale) / 2, cy + 10 + (BOX - ph * scale) / 2, scale);
        // Name and size on two lines, the name shrunk until it fits the cell.
        std::string size = std::to_string(pw) + "x" + std::to_string(ph);
        if (f.density != 1) size += " (x" + std::to_string(f.density) + ")";
        double fontSize = 12;
        selectFont(cr, fontSize, Weight::Regular);
        while (fontSize > 7 && measureText(cr, f.name).x_advance > CELL - 6)
            selectFont(cr, --fontSize, Weight::Regular);
        const auto e = measureText(cr, f.name);
        drawPlainText(cr, f.name, cx + std::max(3.0, (CELL - e.x_advance) / 2), cy + BOX + 24, WHITE);
        selectFont(cr, 10, Weight::Regular);
        const auto es = measureText(cr, size);
        drawPlainText(cr, size, cx + (CELL - es.x_advance) / 2, cy + BOX + 37, hexColor(0xA0A8B8));
    }
    return writePng(sheetDir / sheetName(atlas.plist), s.surface);
}

bool writeImage(const ImageSpec& image, const std::filesystem::path& outDir) {
    Surface s(image.w, image.h);
    image.paint(s.cr, image.w, image.h, image.variant);
    if (floatsFree(image.paint, image.variant)) featherEdges(s.surface);
    const std::filesystem::path path = outputPath(outDir, image.path);
    return image.format == ImageFormat::Jpeg ? writeJpeg(path, s.surface) : writePng(path, s.surface);
}

} // namespace artgen
