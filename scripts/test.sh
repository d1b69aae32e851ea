#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (sanitizers, warnings as errors) and runs every
# test; then builds the browser build (web preset) and runs the browser tests in Chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
# A short soak of the whole game under the sanitizers: a few levels by each bot.
bash scripts/soak.sh 6

# emcc needs Debian's acorn on node's module path (the web preset sets it for cmake; this is for
# anything else that runs emcc).
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# One file at a time: the first-frame time they print is not skewed by a second browser.
(cd tests/web && node --test --test-concurrency=1)
