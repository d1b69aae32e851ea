#!/usr/bin/env bash
# Measures the frame rate of the real window: `varnock play` (release build, the render sandbox with
# 2,000 units, the default 540 × 960 window) under a virtual display for a fixed number of frames,
# timed in wall time from the end of the first frame. A measurement, not a test: the figure depends
# on the machine and on what else runs on it, so the load average is printed beside it.
#
#   scripts/measure-window-fps.sh [extra varnock play arguments, e.g. --msaa on]
#   FRAMES=600 UNITS=2000 scripts/measure-window-fps.sh
#
# The goal is the display's refresh rate as GLFW reports it; a virtual display reports none (0 Hz)
# and does not pace the swap, so the goal is then 60 fps, the rate of the displays the game is for.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
frames=${FRAMES:-300}
units=${UNITS:-2000}
exe=./build/release/apps/varnock/varnock
if [[ ! -x $exe ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j6 --target varnock >/dev/null
fi
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
timeout 600 xvfb-run -a -s "-screen 0 2048x2048x24" "$exe" play --sandbox render --frames "$frames" --units "$units" --report-fps "$@" \
    >"$log" 2>&1 || { cat "$log"; echo "measure-window-fps: varnock play failed" >&2; exit 1; }
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -E '^play: (OpenGL|window fps|per frame)' "$log" || true
line=$(grep -E '^play: window fps [0-9.]+ ' "$log" | tail -1)
if [[ -z $line ]]; then
    cat "$log"
    echo "measure-window-fps: no frame rate in the output" >&2
    exit 1
fi
fps=$(sed -E 's/^play: window fps ([0-9.]+) .*/\1/' <<<"$line")
display=$(sed -E 's/.*\(display ([0-9]+) Hz.*/\1/' <<<"$line")
goal=$display
[[ $goal -gt 0 ]] || goal=60
verdict=$(awk -v f="$fps" -v g="$goal" 'BEGIN { print (f + 0 >= g + 0) ? "PASS" : "MISS" }')
echo "target window fps with $units units: $fps (goal >= $goal) $verdict"
