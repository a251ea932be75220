/*
 * Puts finished data on disk under the output folder. The writers share one path: make the parent
 * folder, let a callback fill a temporary file, then rename it over the target. The callback
 * reports its own error and returns false, and the shared code then deletes the temporary file.
 * JPEG output first converts the pixels in memory and takes a lock for the encoding step, so
 * several threads can write different files at once.
 */
#include "Output.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace artgen {

namespace {

bool makeParent(const std::filesystem::path& path) {
    // The error code decides the result, because create_directories also returns false when the
    // folder already exists.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot create folder %s: %s\n", path.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

// Writes through a temporary file so that a failed run never leaves a half-written picture behind.
template <class Write> bool writeAtomically(const std::filesystem::path& path, Write&& write) {
    if (!makeParent(path)) return false;
    std::filesystem::path tmp = path;
    // Appending to the full name gives "a.png.tmp" beside "a.png", so the rename stays within one
    // folder. Two threads must not write the same path at once, as they would share this name.
    tmp += ".tmp";
    if (!write(tmp)) {
        std::error_code ec;
        // The removal's own error is ignored, since the callback has already printed the real
        // cause.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

std::mutex sdlMutex; // SDL_image's JPEG writer is not documented as thread-safe

} // namespace

std::filesystem::path outputPath(const std::filesystem::path& outDir, std::string_view gamePath) {
    // gamePath must be relative: with an absolute right-hand side, operator/ drops outDir.
    return outDir / std::filesystem::path(gamePath);
}

bool writeBinaryFile(const std::filesystem::path& path, const void* data, size_t size) {
    return writeAtomically(path, [&](const std::filesystem::path& tmp) {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closing before the test flushes the buffer, so a late failure such as a full disk shows
        // in the stream state.
        out.close();
        if (!out) {
            std::fprintf(stderr, "artgen: cannot write %s\n", tmp.c_str());
            return false;
        }
        return true;
    });
}

bool writeTextFile(const std::filesystem::path& path, const std::string& text) {
    return writeBinaryFile(path, text.data(), text.size());
}

bool writePng(const std::filesystem::path& path, cairo_surface_t* surface) {
    return writeAtomically(path, [&](const std::filesystem::path& tmp) {
        cairo_surface_flush(surface);
        const cairo_status_t status = cairo_surface_write_to_png(surface, tmp.c_str());
        if (status != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: cannot write %s: %s\n", tmp.c_str(),
                         cairo_status_to_string(status));
            return false;
        }
        return true;
    });
}

bool writeJpeg(const std::filesystem::path& path, cairo_surface_t* surface) {
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    // Cairo keeps native-endian premultiplied ARGB words; the backgrounds are opaque, so plain RGB it is.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, which may exceed w * 4 because Cairo can pad them.
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            unsigned char* d = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // For p = 0xFF2A6FD6 the three bytes are 0x2A, 0x6F and 0xD6; the top byte, alpha, is
            // dropped.
            d[0] = (p >> 16) & 0xFF;
            d[1] = (p >> 8) & 0xFF;
            d[2] = p & 0xFF;
        }
    }
    return writeAtomically(path, [&](const std::filesystem::path& tmp) {
        std::lock_guard lock(sdlMutex);
        // The surface borrows rgb's memory, which must live until SDL_FreeSurface; the pitch of w
        // * 3 matches its unpadded rows.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
        if (!s) {
            std::fprintf(stderr, "artgen: cannot make a surface for %s: %s\n", tmp.c_str(), SDL_GetError());
            return false;
        }
        const int rc = IMG_SaveJPG(s, tmp.c_str(), 90);
        SDL_FreeSurface(s);
        if (rc != 0) {
            std::fprintf(stderr, "artgen: cannot write %s: %s\n", tmp.c_str(), IMG_GetError());
            return false;
        }
        return true;
    });
}

} // namespace artgen
