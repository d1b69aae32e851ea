#!/usr/bin/env bash
# Soak of the whole game under the dev build's sanitizers (ASan with leak checks, UBSan): the bots
# play LEVELS whole levels with `varnock sim`, half by the skilled bot and half by the novice, each
# from a fresh data folder. Reports levels, wins, errors, leaks and peak memory; fails on any
# sanitizer report, any logged error or a sim that does not finish.
#   scripts/soak.sh [LEVELS]      default 1000; the dev build must exist (cmake --build --preset dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
levels=${1:-1000}
varnock=build/dev/apps/varnock/varnock
[ -x "$varnock" ] || { echo "soak: no dev build at $varnock (cmake --build --preset dev)" >&2; exit 2; }
case "$levels" in '' | *[!0-9]* | 0) echo "soak: LEVELS is a whole number of 1 or more" >&2; exit 2 ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

skilled=$(( (levels + 1) / 2 ))
novice=$(( levels - skilled ))
failed=0
total_levels=0 total_wins=0 total_errors=0 total_leaks=0 total_reports=0 peak_kb=0
for run in "skilled $skilled" "novice $novice"; do
  set -- $run
  bot=$1 count=$2
  [ "$count" -gt 0 ] || continue
  log="$work/$bot.log"
  mkdir -p "$work/$bot-data"
  code=0
  /usr/bin/time -f 'peak-rss-kb %M' -o "$work/$bot.time" \
    "$varnock" sim --bot "$bot" --levels "$count" --seed 7 --data-dir "$work/$bot-data" >"$log" 2>&1 || code=$?
  summary=$(awk -v bot="$bot" '$1 == bot && $2 ~ /^[0-9]+$/ { print $2, $3 }' "$log" | tail -n 1)
  played=${summary% *} wins=${summary#* }
  [ -n "$summary" ] || { played=0 wins=0; }
  errors=$(grep -c '^\[error\]' "$log" || true)
  leaks=$(grep -c 'ERROR: LeakSanitizer' "$log" || true)
  reports=$(grep -cE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$log" || true)
  peak=$(awk '/peak-rss-kb/ { print $2 }' "$work/$bot.time")
  printf 'soak: %-8s levels %5d/%-5d wins %5d  errors %3d  leaks %d  sanitizer reports %d  peak memory %d MB  exit %d\n' \
    "$bot" "$played" "$count" "$wins" "$errors" "$leaks" "$reports" $(( ${peak:-0} / 1024 )) "$code"
  if [ "$code" -ne 0 ] || [ "$played" -ne "$count" ] || [ "$errors" -ne 0 ] || [ "$reports" -ne 0 ]; then
    failed=1
    grep -E -m 20 -A 12 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|^\[error\]|^sim:' "$log" >&2 || tail -n 20 "$log" >&2
  fi
  total_levels=$((total_levels + played)) total_wins=$((total_wins + wins)) total_errors=$((total_errors + errors))
  total_leaks=$((total_leaks + leaks)) total_reports=$((total_reports + reports))
  [ "${peak:-0}" -gt "$peak_kb" ] && peak_kb=$peak
done
printf 'soak: %d levels, %d wins, %d errors, %d leaks, %d sanitizer reports, peak memory %d MB: %s\n' \
  "$total_levels" "$total_wins" "$total_errors" "$total_leaks" "$total_reports" $((peak_kb / 1024)) \
  "$([ "$failed" -eq 0 ] && echo clean || echo FAILED)"
exit "$failed"
