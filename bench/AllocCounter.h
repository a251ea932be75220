// Heap allocations made by this process so far, counted by the replaced global operator new of the
// benchmarks binary (alloc_counter.cpp), so a benchmark can report what a warm frame allocates.
#pragma once
#include <cstdint>

namespace bench {

std::uint64_t allocationCount();

} // namespace bench
