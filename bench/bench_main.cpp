// The one entry point of the benchmarks binary; each bench_*.cpp only registers its benchmarks. The game's
// console lines go to stderr, so that stdout holds the results alone (--benchmark_format=json stays JSON).
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    engine::setLogSink([](engine::LogLevel, std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
