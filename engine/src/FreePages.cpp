// Freed heap pages handed back to the system on a worker.
#include "engine/FreePages.h"

#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine::freePages {

namespace {

std::future<void>& running() {
    static std::future<void> task;
    return task;
}

} // namespace

void handBack() {
#ifdef __GLIBC__
    wait();
    // glibc walks every arena and gives back each whole free page inside its holes, not only the top.
    running() = std::async(std::launch::async, [] { malloc_trim(0); });
#endif
}

void wait() {
    if (running().valid()) running().get();
}

} // namespace engine::freePages
