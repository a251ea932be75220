// The one entry point of the benchmarks binary; each bench_*.cpp only registers its benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
