#!/usr/bin/env bash
# Measures the game's balance: RUNS careers per bot (idle, novice, skilled) from empty preferences,
# each up to player level LEVELS, one `varnock sim --balance --career-only` process per career run
# side by side over the machine's cores (at most JOBS at once), merged into one report (the table per
# player level and the `target balance ...` lines) and drawn as docs/balance.png.
#   scripts/balance.sh [RUNS] [LEVELS]     default 8 careers per bot, 30 levels
#   JOBS=N        processes at once (default: the cores, at most 4)
#   REPORT=FILE   where the report goes (default build/balance/report.md)
#   BUILD_JOBS=N  compile jobs when it has to build varnock (default 3)
# Builds the release preset's varnock first when it is missing. Exits 1 when a target misses.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-8}
levels=${2:-30}
case "$runs$levels" in *[!0-9]*) echo "balance: RUNS and LEVELS are whole numbers" >&2; exit 2 ;; esac
[ "$runs" -gt 0 ] && [ "$levels" -gt 0 ] || { echo "balance: RUNS and LEVELS are 1 or more" >&2; exit 2; }
cores=$(nproc 2>/dev/null || echo 1)
jobs=${JOBS:-$(( cores < 4 ? cores : 4 ))}
out=build/balance
report=${REPORT:-$out/report.md}
varnock=build/release/apps/varnock/varnock

if [ ! -x "$varnock" ]; then
  echo "balance: building $varnock (release preset)" >&2
  [ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
  cmake --build --preset release -j"${BUILD_JOBS:-3}" --target varnock >/dev/null
fi

rm -rf "$out/careers"
mkdir -p "$out/careers" "$(dirname "$report")" docs
# One career per line, "bot seed"; each is one process. After the fixed arguments, xargs appends
# the line's two words: $1 varnock, $2 levels, $3 folder, $4 bot, $5 seed.
for bot in idle novice skilled; do
  for ((seed = 1; seed <= runs; seed++)); do echo "$bot $seed"; done
done | xargs -P "$jobs" -L 1 sh -c '
  log="$3/$4-$5.log"
  if ! "$1" sim --balance --career-only --bot "$4" --seed "$5" --levels "$2" --report "$3/$4-$5.json" >/dev/null 2>"$log"; then
    echo "balance: the $4 career of seed $5 failed:" >&2; tail -n 5 "$log" >&2; exit 255
  fi
  grep "^balance:" "$log" >&2 || true' _ "$varnock" "$levels" "$out/careers"

code=0
"$varnock" sim --balance --merge "$out"/careers/*.json --report "$report" >/dev/null
grep "^target balance" "$report"
grep -q "^target balance.* MISS$" "$report" && code=1

# Debian's matplotlib belongs to the system's python3, which another python3 on PATH may hide.
py=python3
$py -c "import matplotlib" 2>/dev/null || py=/usr/bin/python3
$py - "$report" docs/balance.png "$runs" <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt

report, picture, runs = sys.argv[1], sys.argv[2], sys.argv[3]
rows = {}
for line in open(report):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    if len(cells) != 11 or not cells[0].isdigit() or cells[2] != "fight":
        continue
    level, bot, plays, win, median, p90 = int(cells[0]), cells[1], int(cells[3]), float(cells[4]), float(cells[5]), float(cells[6])
    rows.setdefault(bot, []).append((level, plays, win, median, p90))

colours = {"idle": "#9aa3b5", "novice": "#e8a33d", "skilled": "#2f7fd8"}
fig, (top, bottom) = plt.subplots(2, 1, figsize=(8, 7), sharex=True)
for bot in ("idle", "novice", "skilled"):
    points = sorted(rows.get(bot, []))
    if not points:
        continue
    levels = [p[0] for p in points]
    top.plot(levels, [p[2] for p in points], marker="o", ms=3, color=colours[bot], label=bot)
    if bot != "idle":
        bottom.plot(levels, [p[3] for p in points], marker="o", ms=3, color=colours[bot], label=bot + " median")
        bottom.fill_between(levels, [p[3] for p in points], [p[4] for p in points], color=colours[bot], alpha=0.15,
                            label=bot + " to the 90th percentile")
top.axhline(80, color="#2f7fd8", ls=":", lw=1)
top.axhline(60, color="#e8a33d", ls=":", lw=1)
top.set_ylabel("win rate (%)")
top.set_ylim(-5, 105)
top.legend(loc="lower left")
top.set_title("Balance: %s careers per bot from empty preferences (idle: one probe per level)" % runs)
bottom.axhspan(40, 80, color="#5cb85c", alpha=0.08)
bottom.set_ylabel("level time (game s)")
bottom.set_xlabel("player level")
bottom.legend(loc="upper left", fontsize=8)
for axis in (top, bottom):
    axis.grid(alpha=0.3)
fig.tight_layout()
fig.savefig(picture, dpi=100)
PY
echo "balance: report in $report, picture in docs/balance.png" >&2
exit $code
