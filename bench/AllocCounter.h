// Heap allocations made by this process so far, counted by the benchmarks binary's interposed malloc
// (alloc_counter.cpp), so a benchmark can report what a warm frame allocates: those of the thread that
// called markMainThread() (the game's) apart from every other thread's (the audio mixer's).
#pragma once
#include <cstdint>

namespace bench {

// Every thread together.
std::uint64_t allocationCount();
// The thread marked as the game's, and all the others.
std::uint64_t mainThreadAllocationCount();
std::uint64_t otherThreadAllocationCount();
// Marks the calling thread as the game's.
void markMainThread();

} // namespace bench
