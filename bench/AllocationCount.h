// Counts the heap allocations of the whole benchmarks binary, so that a benchmark can report how many a
// warm step makes.
#pragma once
#include <cstdint>

namespace bench {

// Allocations made by operator new since the program started.
std::uint64_t allocationCount();

} // namespace bench
