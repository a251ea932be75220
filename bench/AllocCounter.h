// Heap allocations made by this process so far, on every thread, counted by the benchmarks binary's
// interposed malloc (alloc_counter.cpp), so a benchmark can report what a warm frame allocates.
#pragma once
#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

} // namespace bench
