#!/usr/bin/env bash
# Installs what is missing, builds the release preset and opens the game's window (arguments go to
# varnock instead, e.g. `./scripts/play.sh sim`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target varnock
exec ./build/release/apps/varnock/varnock "${@:-play}"
