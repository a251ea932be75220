#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once normally with g++, once built by
# clang, once under ASan+UBSan (with leak detection).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Every build goes through ccache (deps.sh installs it), so a rebuild or a second clone reuses earlier
# compiles; paths are taken relative to the checkout, so clones elsewhere share the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVORINTH_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${SKIP_CLANG:-0}" != "1" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVORINTH_WERROR=ON "${launcher[@]}" >/dev/null
  cmake --build build-clang -j"$jobs"
  ctest --test-dir build-clang --output-on-failure -j"$jobs"
fi

if [ "${SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHALVORINTH_SANITIZE=ON -DHALVORINTH_BENCH=OFF -DHALVORINTH_WERROR=ON \
    "${launcher[@]}" >/dev/null
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
fi

# A few seconds of each fuzz target (only when clang is installed; tools/fuzz.sh N runs them longer).
if [ "${SKIP_FUZZ:-0}" != "1" ]; then tools/fuzz.sh 3; fi
