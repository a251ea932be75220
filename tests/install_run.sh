#!/usr/bin/env bash
# Installs the build under a temporary prefix and runs the installed program headless from there: it
# must find every resource relative to itself and draw what the build's own program draws.
# Usage: install_run.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
run() {
  "$1" --headless --frames 40 --seed 3 --clock 2026-03-04T10:00:00 --data-dir "$tmp/data-$2" \
    --screenshot-at 40:"$tmp/$2.png" >"$tmp/$2.log" 2>&1 || { cat "$tmp/$2.log"; echo "$2 run failed"; exit 1; }
}
# Run from elsewhere, so that nothing is found through the working folder.
cd "$tmp"
run "$tmp/prefix/bin/halvorinth" installed
run "$build/halvorinth" built
if grep -i "cannot\|not found\|missing" "$tmp/installed.log"; then
  echo "the installed program missed resources"
  exit 1
fi
cmp -s "$tmp/installed.png" "$tmp/built.png" || { echo "the installed program draws differently"; exit 1; }
echo "installed run matches the build's"
