// Prepared blocks are mapped on the caller's thread and touched on a worker; SDL's allocator is wrapped so
// that a claimed allocation takes one, and so that freeing it unmaps it. Everything else passes through to
// the allocator SDL had.
#include "engine/TexturePages.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <vector>
#include <sys/mman.h>

namespace engine::texturePages {

namespace {

constexpr std::size_t PAGE = 4096;
// SDL asks for a picture's bytes plus its alignment and a pointer.
constexpr std::size_t SLACK = PAGE;
// Blocks prepared and not taken yet, at most: the uploads take one picture at a time, and a screen's first
// frame asks for its few large scaled copies at once.
constexpr std::size_t MOST_WAITING = 4;

struct Block {
    void* at = nullptr;
    std::size_t size = 0;
    std::shared_future<void> touched;
};

// Never destroyed: SDL frees textures until the very end.
struct State {
    std::mutex mutex;
    std::vector<Block> waiting;
    std::vector<Block> taken;
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};

State& state() {
    static State* s = new State();
    return *s;
}

thread_local std::size_t claimBytes = 0;
thread_local bool claimTaken = false;

bool touchedNow(const Block& b) {
    return b.touched.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The taken block at `p`, off the taken list; none when `p` is not one (only page-aligned pointers can be).
std::optional<Block> untake(State& s, void* p) {
    if (!p || (reinterpret_cast<std::uintptr_t>(p) & (PAGE - 1)) != 0) return std::nullopt;
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = std::find_if(s.taken.begin(), s.taken.end(), [p](const Block& b) { return b.at == p; });
    if (it == s.taken.end()) return std::nullopt;
    Block b = *it;
    s.taken.erase(it);
    return b;
}

void* SDLCALL allocate(size_t n) {
    State& s = state();
    if (claimBytes != 0 && !claimTaken && n >= claimBytes && n <= claimBytes + SLACK) {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = std::find_if(s.waiting.begin(), s.waiting.end(),
                               [n](const Block& b) { return b.size >= n && touchedNow(b); });
        if (it != s.waiting.end()) {
            s.taken.push_back(*it);
            s.waiting.erase(it);
            claimTaken = true;
            return s.taken.back().at;
        }
    }
    return s.malloc(n);
}

void* SDLCALL allocateZeroed(size_t count, size_t size) {
    return state().calloc(count, size);
}

void* SDLCALL reallocate(void* p, size_t n) {
    State& s = state();
    if (const auto b = untake(s, p)) {
        void* q = s.malloc(n);
        if (q) std::memcpy(q, b->at, std::min(n, b->size));
        munmap(b->at, b->size);
        return q;
    }
    return s.realloc(p, n);
}

void SDLCALL release(void* p) {
    State& s = state();
    if (const auto b = untake(s, p)) {
        munmap(b->at, b->size);
        return;
    }
    s.free(p);
}

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        State& s = state();
        SDL_GetMemoryFunctions(&s.malloc, &s.calloc, &s.realloc, &s.free);
        // Blocks the old functions gave are freed through them: only ours are unmapped.
        SDL_SetMemoryFunctions(allocate, allocateZeroed, reallocate, release);
    });
}

} // namespace

bool prepare(std::size_t bytes) {
    install();
    State& s = state();
    const std::size_t size = (bytes + SLACK + PAGE - 1) / PAGE * PAGE;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (std::any_of(s.waiting.begin(), s.waiting.end(), [size](const Block& b) { return b.size == size; }))
        return true;
    // Another size is no longer wanted (its picture went, or went up another way): it goes once touched.
    std::erase_if(s.waiting, [](const Block& b) {
        if (!touchedNow(b)) return false;
        munmap(b.at, b.size);
        return true;
    });
    if (s.waiting.size() >= MOST_WAITING) return false;
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return false;
    s.waiting.push_back({at, size, std::async(std::launch::async, [at, size] { std::memset(at, 0, size); }).share()});
    return true;
}

bool ready(std::size_t bytes) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return std::any_of(s.waiting.begin(), s.waiting.end(),
                       [bytes](const Block& b) { return b.size >= bytes + SLACK && touchedNow(b); });
}

Claim::Claim(std::size_t bytes) {
    claimBytes = bytes;
    claimTaken = false;
}

Claim::~Claim() {
    claimBytes = 0;
}

bool Claim::taken() const {
    return claimTaken;
}

} // namespace engine::texturePages
