// Counts every heap allocation of the benchmarks binary by interposing malloc and its relatives: what
// operator new takes, what SDL, the standard library and the audio thread take from the C heap, all of
// it. The memory still comes from the C library's own allocator.
#include "AllocCounter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<std::uint64_t> mainAllocations{0}, otherAllocations{0};
// Constant-initialised, so reading it from inside malloc allocates nothing.
thread_local bool isMainThread = false;

void count() {
    (isMainThread ? mainAllocations : otherAllocations).fetch_add(1, std::memory_order_relaxed);
}

} // namespace

std::uint64_t bench::allocationCount() {
    return mainThreadAllocationCount() + otherThreadAllocationCount();
}

std::uint64_t bench::mainThreadAllocationCount() {
    return mainAllocations.load(std::memory_order_relaxed);
}

std::uint64_t bench::otherThreadAllocationCount() {
    return otherAllocations.load(std::memory_order_relaxed);
}

void bench::markMainThread() {
    isMainThread = true;
}

extern "C" {

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    count();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    count();
    return __libc_memalign(align, size);
}
void* memalign(std::size_t align, std::size_t size) {
    count();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    count();
    void* p = __libc_memalign(align, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}

} // extern "C"
