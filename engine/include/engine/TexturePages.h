// Memory for the pixels of large new textures, mapped and touched on a worker ahead of time. SDL clears
// every texture it makes; on fresh pages that first touch costs a page fault for each 4 KiB on the game
// thread, several milliseconds for an atlas. Pages touched on a worker first cost it nothing but the clear.
#pragma once
#include <cstddef>

namespace engine::texturePages {

// Starts mapping and touching pages for a block of `bytes` on a worker, unless that is under way or done;
// false when no block for it is coming (none could be mapped, or too many wait). Installs the allocator
// SDL uses from then on (its own for everything but what a Claim takes).
bool prepare(std::size_t bytes);
// Whether pages for `bytes` are ready to be taken.
bool ready(std::size_t bytes);

// While one lives, the next block SDL asks for on this thread of `bytes` (or a little more: SDL adds its
// alignment) is the prepared one, when it is ready; other sizes and other threads get SDL's own.
class Claim {
  public:
    explicit Claim(std::size_t bytes);
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    // Whether the block was taken.
    bool taken() const;
};

} // namespace engine::texturePages
