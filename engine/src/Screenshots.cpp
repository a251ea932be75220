/*
 * Turns rendered frames into PNG files at requested frame numbers. Requests are kept by frame;
 * when one is due, the renderer's pixels are read back, encoded into a growing memory buffer
 * through a custom SDL stream, and written to disk with each step checked. Requests beyond the
 * last frame are reported at the end of the run.
 */
#include "Screenshots.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// SDL_image ignores the results of its writes, so it encodes into memory here and the file is written
// by code that checks each step.
struct Buffer {
    std::vector<unsigned char> bytes;
    // The stream position, which a seek may put before or beyond the end of the bytes.
    std::size_t at = 0;
};

Buffer& bufferOf(SDL_RWops* rw) {
    return *static_cast<Buffer*>(rw->hidden.unknown.data1);
}

// Overwrites from the current position and grows the buffer only for what passes its end. With 10
// bytes held and the position at 6, writing 8 gives 14 bytes; a gap left by seeking past the end
// is filled with zeros.
size_t bufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    Buffer& b = bufferOf(rw);
    const std::size_t n = size * count;
    if (b.at + n > b.bytes.size()) b.bytes.resize(b.at + n);
    std::memcpy(b.bytes.data() + b.at, data, n);
    b.at += n;
    return count;
}

Sint64 bufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Buffer& b = bufferOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(b.at) : Sint64(b.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    b.at = std::size_t(base + offset);
    return Sint64(b.at);
}

Sint64 bufferSize(SDL_RWops* rw) {
    return Sint64(bufferOf(rw).bytes.size());
}

size_t bufferRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Frees the stream alone; the buffer belongs to the caller, who still needs the bytes.
int bufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(SDL_Surface* pixels, Buffer& out, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->write = bufferWrite;
    rw->seek = bufferSeek;
    rw->size = bufferSize;
    rw->read = bufferRead;
    rw->close = bufferClose;
    // The 1 hands the stream to SDL_image to close, so neither path below frees it.
    if (IMG_SavePNG_RW(pixels, rw, 1) != 0) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return false;
    }
    return true;
}

std::string reason(const std::string& path, int err) {
    return "cannot write " + path + ": " + std::strerror(err);
}

} // namespace

bool writePng(SDL_Surface* pixels, const std::string& path, std::string& error) {
    Buffer png;
    if (!encodePng(pixels, png, error)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = reason(path, errno);
        return false;
    }
    bool ok = std::fwrite(png.bytes.data(), 1, png.bytes.size(), f) == png.bytes.size();
    // The first failure's errno is kept, as later calls could overwrite it.
    int err = ok ? 0 : errno;
    if (ok && std::fflush(f) != 0) ok = false, err = errno;
    // Closed even after an earlier failure; buffered data may fail to reach the disk only here.
    if (std::fclose(f) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        error = reason(path, err ? err : EIO);
        // A partial picture is worse than none; but only remove what is an ordinary file.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    }
    return ok;
}

Screenshots::Screenshots(const std::vector<std::pair<int, std::string>>& wanted) {
    for (const auto& [frame, path] : wanted)
        byFrame_.emplace(frame, path);
}

// One failed picture does not stop the others due at the same frame; the result is false if even
// one failed.
bool Screenshots::writeDue(int frame, const Renderer& renderer) const {
    bool ok = true;
    auto [from, to] = byFrame_.equal_range(frame);
    for (auto it = from; it != to; ++it) {
        std::string error;
        SurfacePtr pixels = renderer.readPixels(&error);
        if (!pixels || !writePng(pixels.get(), it->second, error)) {
            logError("screenshot %s failed: %s", it->second.c_str(), error.c_str());
            ok = false;
            continue;
        }
        logInfo("screenshot written: %s (frame %d)", it->second.c_str(), frame);
    }
    return ok;
}

bool Screenshots::reportUnreached(int lastFrame) const {
    bool ok = true;
    // Starts strictly after the last frame, whose own pictures were due and are not counted as
    // missed.
    for (auto it = byFrame_.upper_bound(lastFrame); it != byFrame_.end(); ++it) {
        logError("screenshot %s not written: the game quit at frame %d, before frame %d", it->second.c_str(),
                 lastFrame, it->first);
        ok = false;
    }
    return ok;
}

} // namespace engine
