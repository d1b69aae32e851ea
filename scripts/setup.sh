#!/usr/bin/env bash
# Installs every Debian package that building, playing, testing and benchmarking Varnock needs.
# Idempotent and quiet: it prints only when something fails. Run as root on Debian 12.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang-14 libclang-rt-14-dev
  # libraries (header-only ones are also used by the browser build)
  libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev
  libglfw3-dev libgles-dev libegl-dev
  # tests and benchmarks (Box2D is only the physics benchmark's reference)
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  # a real window without a display, and screenshots
  xvfb xauth
  # sound: OpenAL Soft (its wave-file driver lets a test hear the mixer) and sox to measure it
  libopenal-dev sox
  # fonts the interface rasterises: Latin and CJK
  fonts-dejavu-core fonts-wqy-microhei
  # the browser build and its tests
  emscripten node-acorn nodejs chromium
  # the browser build cuts its fonts down to the glyphs the game shows
  fonttools
  # the balance picture (scripts/balance.sh)
  python3-matplotlib
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# npm: the machine's own node may already bring it; otherwise Debian's
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  log=$(mktemp)
  if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    echo "setup: installing ${missing[*]} failed:" >&2
    tail -n 40 "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi

# Browser tests drive Debian's chromium through playwright-core (never a downloaded browser).
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -f "$root/tests/web/package.json" ] && [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  log=$(mktemp)
  if ! (cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent) >"$log" 2>&1; then
    echo "setup: npm ci in tests/web failed:" >&2
    tail -n 40 "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi
