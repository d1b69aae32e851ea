#!/usr/bin/env bash
# Crash test of the whole game: a skilled-bot sim plays in one data folder and is killed with
# SIGKILL at a random moment, again and again, each sim going on from what the last one saved.
# After every kill the preferences must load as they are (well-formed, nothing set aside as
# corrupt), and no won level or bought upgrade may be lost: PlayerLevel and every upgrade's step
# are at least what the last completed write before the kill stored.
#   scripts/killtest.sh [--trials N] [--seed S]      default 200 trials, about 5 s each
# Uses the dev build (sanitizers on), or the executable VARNOCK names (a release build kills later
# into the game for the same wall time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
trials=200 seed=$$
while [ $# -gt 0 ]; do
  case "$1" in
    --trials) trials=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    -h | --help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "killtest: unknown argument '$1'; see 'scripts/killtest.sh --help'" >&2; exit 2 ;;
  esac
done
case "$trials" in '' | *[!0-9]* | 0) echo "killtest: --trials takes a whole number of 1 or more" >&2; exit 2 ;; esac
varnock=${VARNOCK:-build/dev/apps/varnock/varnock}
[ -x "$varnock" ] || { echo "killtest: no executable at $varnock (cmake --build --preset dev)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
RANDOM=$seed
# The upgrades' keys, as content names them: the steps bought.
keys=$(sed -n 's/.*"m_Key": *"\([^"]*\)".*/\1/p' content/assets/upgrades/*.json | tr '\n' ' ')
echo '{}' > "$work/floor.json"

for trial in $(seq 1 "$trials"); do
  # Frames of 0.05 s: a level passes in a few wall seconds, so trials win levels between kills.
  "$varnock" sim --bot skilled --levels 100000 --seed "$trial" --frame-time 0.05 --data-dir "$data" >"$work/sim.log" 2>&1 &
  pid=$!
  # 0 to 10 s: through the start, a level's purchases and its end (a level takes the dev build
  # about 5 s at these frames), so kills land before, during and after the writes.
  sleep "$((RANDOM % 10)).$((RANDOM % 10))$((RANDOM % 10))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if grep -E '^\[error\].*[Pp]reference' "$work/sim.log" >&2; then
    echo "killtest: trial $trial: the sim found its preferences unreadable" >&2
    exit 1
  fi
  python3 - "$data" "$work/floor.json" "$trial" $keys <<'PY' || exit 1
import json, os, sys
data, floor_path, trial, keys = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
aside = [n for n in os.listdir(data) if n.startswith("preferences.json.corrupt")]
if aside:
    sys.exit(f"killtest: trial {trial}: preferences set aside as corrupt: {aside}")
path = os.path.join(data, "preferences.json")
floor = json.load(open(floor_path))
if not os.path.exists(path):
    if floor:
        sys.exit(f"killtest: trial {trial}: the preferences file is gone")
    sys.exit(0)
def no_duplicates(pairs):
    keys_seen = [k for k, _ in pairs]
    if len(keys_seen) != len(set(keys_seen)):
        raise ValueError("a duplicate key")
    return dict(pairs)
try:
    root = json.load(open(path, encoding="utf-8"), object_pairs_hook=no_duplicates)
    assert root["format"] == "varnock-preferences" and root["version"] == 1
    entries = root["entries"]
    assert all(isinstance(v, int) and -2**31 <= v < 2**31 for v in entries.values())
except Exception as e:
    sys.exit(f"killtest: trial {trial}: the preferences do not load: {e!r}")
for key in ["PlayerLevel"] + keys:
    if entries.get(key, 0) < floor.get(key, 0):
        sys.exit(f"killtest: trial {trial}: {key} went from {floor[key]} back to {entries.get(key, 0)}")
json.dump({k: max(entries.get(k, 0), floor.get(k, 0)) for k in ["PlayerLevel"] + keys}, open(floor_path, "w"))
PY
done
echo "killtest: $trials trials, every kill left preferences that load and lost nothing: $(cat "$work/floor.json")"
