// Per-frame measures that depend less on the machine's load than the wall clock: the game thread's own
// CPU time, and under callgrind each frame's instructions in a dump of its own
// (valgrind --tool=callgrind --collect-atstart=no ...: one callgrind.out file per counted frame).
#pragma once
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

namespace bench {

inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Minor page faults the calling thread has taken so far: fresh pages first written (a new texture's or
// buffer's), which cost time outside the instruction count.
inline long threadMinorFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// Brackets one frame: under callgrind its instructions are counted and dumped as `name`.
class CountedFrame {
  public:
    explicit CountedFrame(const std::string& name) : name_(name) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
    }
    ~CountedFrame() {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(name_.c_str());
    }
    CountedFrame(const CountedFrame&) = delete;
    CountedFrame& operator=(const CountedFrame&) = delete;

  private:
    std::string name_;
};

} // namespace bench
