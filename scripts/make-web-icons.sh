#!/usr/bin/env bash
# Renders the browser build's home-screen icons (apps/web/icons/icon-N.png) with the game itself:
# the shooter sandbox in a square window, a burst just fired toward the enemy guard.
#
#   scripts/make-web-icons.sh [BUILD_DIR]     (default build/release, else build/dev)
#
# Needs a native build; runs under a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
  build="$root/build/release"
  [ -x "$build/apps/varnock/varnock" ] || build="$root/build/dev"
fi
exe="$build/apps/varnock/varnock"
[ -x "$exe" ] || { echo "make-web-icons: no $exe; build a native preset first" >&2; exit 1; }
out="$root/apps/web/icons"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 512 192; do
  # A hold in the middle, a release after a second: the burst leaves the shooter.
  cat >"$work/pointer.txt" <<POINTER
0.10 down $((size / 2)) $((size * 3 / 4))
1.10 up $((size / 2)) $((size * 3 / 4))
POINTER
  ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 2048x2048x24" "$exe" play --sandbox shooter \
    --content "$root/content" --data-dir "$work/data" --width "$size" --height "$size" --msaa on --random 7 \
    --frames 110 --script "$work/pointer.txt" --screenshot "$out/icon-$size.png" | grep -v '^play: OpenGL'
done
