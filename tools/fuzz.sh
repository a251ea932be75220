#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and runs each for a while.
#   tools/fuzz.sh [SECONDS] [TARGET...]      (default: 3 seconds each, every target)
# Each target keeps its growing corpus in build-fuzz/corpus/<target>/ (seeded from the real files the
# first time) and writes what it finds to build-fuzz/findings/<target>/. Exits non-zero when a target
# found a crash, a hang or a broken property; replay one with build-fuzz/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-3}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_save_record fuzz_settings fuzz_layout fuzz_property_list
                                    fuzz_bitmap_font fuzz_armature fuzz_game_info)

cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz: no clang found; nothing fuzzed" >&2
  exit 0
fi
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
jobs=${FUZZ_JOBS:-$(nproc)}

cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$jobs" --target "${targets[@]}" >/dev/null

# Seeds: the real files each reader is made for.
seeds_of() {
  case "$1" in
    fuzz_save_record) ls tests/data/save/* tests/fuzz/seeds/save_record/* ;;
    fuzz_settings) printf '%s\n' tests/fuzz/seeds/settings/* ;;
    fuzz_layout) find res -name '*.json' ;;
    fuzz_property_list) find tests/data build/res -name '*.plist' 2>/dev/null ;;
    fuzz_bitmap_font) find tests/data build/res -name '*.fnt' 2>/dev/null ;;
    fuzz_armature) find tests/data/skeletal build/res -name '*.json' 2>/dev/null ;;
    fuzz_game_info) printf '%s\n' tests/fuzz/seeds/game_info/* ;;
  esac
}

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
failed=()
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t findings=build-fuzz/findings/$t
  mkdir -p "$corpus" "$findings"
  if [ -z "$(ls -A "$corpus")" ]; then
    seeds_of "$t" | while read -r f; do [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$f")"; done
  fi
  echo "fuzz: $t for ${seconds}s"
  if ! build-fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
      -artifact_prefix="$findings/" -print_final_stats=0 "$corpus" >"build-fuzz/$t.log" 2>&1; then
    echo "fuzz: $t found a fault; see build-fuzz/$t.log and $findings/" >&2
    tail -n 30 "build-fuzz/$t.log" >&2
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: faults in ${failed[*]}" >&2; exit 1; }
echo "fuzz: ${#targets[@]} target(s), no fault"
