#!/usr/bin/env bash
# Serves the browser build (build/web/site) with a small static server.
#
#   scripts/serve-web.sh [--port N] [--bind ADDRESS] [--dir FOLDER]
#
# Binds to 127.0.0.1 unless told otherwise: the server lists and sends every file in the folder
# to whoever can reach it. The server (serve-web.py) sends .wasm as application/wasm, which the
# browser's streaming compile needs, and the build's gzip copies to browsers that accept gzip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=8080
bind=127.0.0.1
dir="$root/build/web/site"
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --bind) bind="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    *) echo "serve-web: unknown argument $1 (use --port N, --bind ADDRESS, --dir FOLDER)" >&2; exit 2 ;;
  esac
done
if [ ! -f "$dir/index.html" ] || [ ! -f "$dir/varnock.wasm" ]; then
  echo "serve-web: no web build in $dir; build it first:" >&2
  echo "  cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
if [ "$bind" != 127.0.0.1 ] && [ "$bind" != localhost ]; then
  echo "serve-web: WARNING: serving $dir to every machine that can reach $bind:$port (no password, no TLS)." >&2
fi
echo "serve-web: http://$bind:$port/ (Ctrl+C stops)" >&2
exec python3 "$root/scripts/serve-web.py" --port "$port" --bind "$bind" --dir "$dir"
