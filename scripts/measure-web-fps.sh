#!/usr/bin/env bash
# The browser build's frame rate against the native window's, on the same scene (the render
# sandbox with UNITS units) at the same pixel count (540 × 960: the window's default size, and a
# browser page of that size at device pixel ratio 1), one after the other in one run: the native
# window under a virtual display (release build, llvmpipe), then headless Chromium (SwiftShader)
# with its frame-rate cap lifted. Both rasterise in software on this machine, which is what the
# figure compares; it is a measurement, not a test.
#
#   scripts/measure-web-fps.sh          ROUNDS=3 UNITS=2000 FRAMES=300 WEB_SECONDS=4 scripts/measure-web-fps.sh
#
# Needs the release and web builds (built here when missing) and tests/web's node modules.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
units=${UNITS:-2000}
frames=${FRAMES:-300}
seconds=${WEB_SECONDS:-4} # (SECONDS is bash's own clock)
exe=./build/release/apps/varnock/varnock
if [[ ! -x $exe ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j3 --target varnock >/dev/null
fi
if [[ ! -f build/web/site/varnock.wasm ]]; then
    export NODE_PATH=/usr/share/nodejs
    cmake --preset web >/dev/null
    cmake --build --preset web -j3 >/dev/null
fi
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The machine is shared and its load swings within seconds: alternate the two, ROUNDS times, and
# take the median of the rounds' ratios (each ratio from two neighbouring measurements).
ratios=()
for round in $(seq "${ROUNDS:-3}"); do
    timeout 600 xvfb-run -a -s "-screen 0 2048x2048x24" "$exe" play --sandbox render --frames "$frames" --units "$units" \
        --width 540 --height 960 --msaa off --report-fps >"$log" 2>&1 || { cat "$log"; echo "measure-web-fps: varnock play failed" >&2; exit 1; }
    native_line=$(grep -E '^play: window fps [0-9.]+ ' "$log" | tail -1)
    native=$(sed -E 's/^play: window fps ([0-9.]+) .*/\1/' <<<"$native_line")
    web_line=$(cd tests/web && timeout 300 node measure-fps.mjs --width 540 --height 960 --seconds "$seconds" --query "sandbox=render&units=$units")
    web=$(sed -E 's/^web fps ([0-9.]+) .*/\1/' <<<"$web_line")
    ratio=$(awk -v w="$web" -v n="$native" 'BEGIN { printf "%.3f", w / n }')
    ratios+=("$ratio")
    echo "round $round: native ${native_line#play: window fps }; browser ${web_line#web fps }; ratio $ratio"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
awk -v r="$median" -v u="$units" -v n="${#ratios[@]}" 'BEGIN {
    verdict = (r >= 0.5) ? "PASS" : "MISS"
    printf "target web fps ratio (browser / native window, render sandbox, %d units, 540 x 960, median of %d rounds): %.3f (goal >= 0.500) %s\n", u, n, r, verdict
    exit (r >= 0.5) ? 0 : 1
}'
