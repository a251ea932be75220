#!/usr/bin/env bash
# Frame times of the game's real roads, through the game binary's --frame-times, headless (every frame
# drawn into the software surface) and in a window under Xvfb (there drawn in memory too and shown on the
# window's surface; SDL_RENDER_DRIVER=opengl times SDL's GL renderer on Mesa's software GL instead):
#   new      a new player's first minutes: splash, home, map, level 1 played to its win screen
#   menus    a returning player's rounds of the menus (hangar, strengthen, shop, tasks, lottery, map, level
#            info, depot)
#   level51  a level-51 battle from a returning player's home screen, played by the bot
# For each screen of each road: frames, mean and worst frame time (logic + drawing) as ratios to the
# 16.7 ms budget, and the late frames (over 16.7 ms). The roads are recorded by the `roads` tool.
# Usage: bench/roads.sh [build-dir] [headless|window|both] [road...]   (default: build, both, every road)
set -euo pipefail
build=${1:-build}
modes=${2:-both}
roads=${*:3}
roads=${roads:-new menus level51}
bin="$build/halvorinth"
recorder="$build/bench/roads"
for f in "$bin" "$recorder"; do
  [ -x "$f" ] || { echo "no $f; build the halvorinth and roads targets first" >&2; exit 2; }
done
case $modes in
  both) modes="headless window" ;;
  headless | window) ;;
  *) echo "modes: headless, window or both" >&2; exit 2 ;;
esac
if [[ $modes == *window* ]] && ! command -v xvfb-run >/dev/null; then
  echo "the window runs need xvfb-run" >&2
  exit 2
fi
# ROADS_KEEP=DIR keeps the recorded roads and the frame-time files there.
if [ -n "${ROADS_KEEP:-}" ]; then
  work=$ROADS_KEEP
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
HALVORINTH_LOG=off "$recorder" "$work/roads"
echo "load before: $(uptime | sed 's/.*load average: //')"

for road in $roads; do
  case $road in new | menus | level51) ;; *) echo "roads: new, menus, level51" >&2; exit 2 ;; esac
  frames=$(cat "$work/roads/$road.frames")
  for mode in $modes; do
    data="$work/$road-$mode"
    rm -rf "$data"
    cp -r "$work/roads/$road.data" "$data"
    args=(--seed 7 --clock 2026-12-27T12:00:00 --window 540x960 --data-dir "$data" --input "$work/roads/$road.txt"
          --frames "$frames" --frame-times "$work/$road-$mode.times")
    if [ "$mode" = headless ]; then
      SDL_AUDIODRIVER=dummy HALVORINTH_LOG=off "$bin" --headless "${args[@]}" >/dev/null ||
        { echo "the $road road failed headless" >&2; exit 1; }
    else
      # A caller's SDL_VIDEODRIVER=dummy (as the tests set it) would leave no window to open.
      env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy HALVORINTH_LOG=off \
        xvfb-run -a -s '-screen 0 800x1300x24' "$bin" "${args[@]}" >/dev/null ||
        { echo "the $road road failed in the window" >&2; exit 1; }
    fi
  done
done
echo "load after:  $(uptime | sed 's/.*load average: //')"
echo

budget=16.7
# first/16.7: the worst of the screen's first frames (its changes).
printf '%-8s %-9s %-12s %6s %8s %8s %8s %6s %7s\n' road mode screen frames mean/16.7 worst/16.7 first/16.7 late ">33ms"
for road in $roads; do
  for mode in $modes; do
    # The marks say from which frame on each screen shows; the first frame of each screen is its change.
    awk -v road="$road" -v mode="$mode" -v budget="$budget" '
      FNR == NR { start[++marks] = $1; name[marks] = $2; next }
      FNR == 1 { next }
      {
        while (m < marks && $1 >= start[m + 1]) ++m
        s = name[m]; t = $2 + $3
        if (!(s in n)) order[++screens] = s
        n[s]++; sum[s] += t; if (t > worst[s]) worst[s] = t; if (t > budget) late[s]++; if (t > 33) slow[s]++
        if ($1 == start[m] && t > first[s]) first[s] = t
        if ($1 == start[m] && t > FIRST) FIRST = t
        N++; SUM += t; if (t > WORST) WORST = t; if (t > budget) LATE++; if (t > 33) SLOW++
      }
      END {
        for (i = 1; i <= screens; ++i) {
          s = order[i]
          printf "%-8s %-9s %-12s %6d %8.2f %8.2f %8.2f %6d %7d\n", road, mode, s, n[s], sum[s] / n[s] / budget,
                 worst[s] / budget, first[s] / budget, late[s], slow[s]
        }
        printf "%-8s %-9s %-12s %6d %8.2f %8.2f %8.2f %6d %7d   (%.2f %% late)\n", road, mode, "ALL", N,
               SUM / N / budget, WORST / budget, FIRST / budget, LATE, SLOW, 100 * LATE / N
      }' "$work/roads/$road.marks" "$work/$road-$mode.times"
  done
done

# The crowded battle: the 900 frames of level 51 with the most live bullets.
[[ " $roads " == *" level51 "* ]] || exit 0
read -r from bullets < <(awk '{ f[NR] = $1; b[NR] = $2; sum += $2; if (NR > 900) sum -= b[NR - 900]
                               if (NR >= 900 && sum > best) { best = sum; at = f[NR - 899] } }
                             END { printf "%d %.0f\n", at, best / 900 }' "$work/roads/level51.bullets")
echo
echo "crowded battle: level 51 frames $from to $((from + 899)), $bullets live bullets on average"
for mode in $modes; do
  awk -v from="$from" -v mode="$mode" -v budget="$budget" '
    FNR > 1 && $1 >= from && $1 < from + 900 {
      t = $2 + $3; n++; sum += t; if (t > worst) worst = t; if (t > budget) late++; if (t > 33) slow++
    }
    END {
      printf "%-9s %4d frames: mean %.2f, worst %.2f of 16.7 ms; %d late (%.2f %%), %d over 33 ms; ",
             mode, n, sum / n / budget, worst / budget, late, 100 * late / n, slow
    }' "$work/level51-$mode.times"
  awk -v from="$from" 'FNR > 1 && $1 >= from && $1 < from + 900 { print $3 }' "$work/level51-$mode.times" |
    sort -g | awk '{ d[NR] = $1 } END { printf "drawing p99 %.1f ms\n", d[int(NR * 0.99)] }'
done

