#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once normally, once under ASan+UBSan.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHALVORINTH_SANITIZE=ON -DHALVORINTH_BENCH=OFF >/dev/null
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
fi

# A few seconds of each fuzz target (only when clang is installed; tools/fuzz.sh N runs them longer).
if [ "${SKIP_FUZZ:-0}" != "1" ]; then tools/fuzz.sh 3; fi
