#!/usr/bin/env bash
# Process time (user + system CPU) from start to the first frame, headless: the start-up budget is 0.3 s.
# Usage: bench/first_frame.sh [build-dir]   (default: build)
set -euo pipefail
build=${1:-build}
bin="$build/halvorinth"
[ -x "$bin" ] || { echo "no game binary at $bin; build first" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
budget=0.300
best=""
for run in 1 2 3 4 5; do
  # One frame, then the process ends: what it costs is start-up plus one frame plus shut-down.
  t=$( { /usr/bin/env TIMEFORMAT='%3U %3S' bash -c "time SDL_AUDIODRIVER=dummy '$bin' --headless --frames 1 --seed 1 --clock 2026-01-01T12:00:00 --data-dir '$data' >/dev/null" ; } 2>&1 | tail -1 )
  cpu=$(awk '{printf "%.3f", $1 + $2}' <<<"$t")
  echo "run $run: ${cpu}s process time"
  if [ -z "$best" ] || awk "BEGIN{exit !($cpu < $best)}"; then best=$cpu; fi
done
ratio=$(awk "BEGIN{printf \"%.2f\", $best / $budget}")
echo "first frame: best ${best}s of process time, ${ratio} of the ${budget}s budget"
awk "BEGIN{exit !($best <= $budget)}"
