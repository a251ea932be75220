#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DHALVORINTH_TESTS=OFF -DHALVORINTH_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target halvorinth
exec ./build-release/halvorinth "$@"
