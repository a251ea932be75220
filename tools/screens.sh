#!/bin/sh
# Pictures every screen and dialog at the three window sizes the layouts are checked at, into one folder:
#   tools/screens.sh [OUT_DIR] [WxH ...]      (default: build/screens, 540x960 540x1170 768x1024)
set -e
cd "$(dirname "$0")/.."
out=${1:-build/screens}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 540x960 540x1170 768x1024
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HALVORINTH_LOG=${HALVORINTH_LOG:-off}
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"${JOBS:-6}" --target screens >/dev/null
mkdir -p "$out"
build/tests/screens "$out" "$@"
echo "screens written to $out"
