#!/usr/bin/env bash
# Fuzzes the content loader, then the preferences reader, with libFuzzer (clang-14,
# AddressSanitizer + UBSan), each for a while; or the session record reader alone.
#   scripts/fuzz.sh [SECONDS] [extra libFuzzer flags...]      default 300 s for each target
#   scripts/fuzz.sh records [SECONDS] [flags...]              the session record reader instead
#   scripts/fuzz.sh save [SECONDS] [flags...]                 the template's save file reader instead
# Builds build/fuzz (separate from the dev build). The content loader starts from the test fixtures
# and content/ (each folder packed into one input, and each file alone) and fuzzes into
# build/fuzz/corpus; the preferences reader starts from a few well-formed and broken files and
# fuzzes into build/fuzz/prefs-corpus. A crash, leak, hang or sanitizer report stops it with the
# input saved as build/fuzz/crash-* (reproduce: build/fuzz/.../content_fuzzer FILE, or
# preferences_fuzzer FILE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
records=0
save=0
if [ "${1:-}" = records ]; then
  records=1
  shift
elif [ "${1:-}" = save ]; then
  save=1
  shift
fi
seconds=${1:-300}
shift || true
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVARNOCK_FUZZ=ON -DVARNOCK_BENCH=OFF >/dev/null
if [ "$records" = 1 ]; then
  cmake --build "$build" --target record_fuzzer -j "$(nproc)"
  fuzzer=$(find "$build" -name record_fuzzer -type f -perm -u+x | head -n 1)
  # Initial corpus: a short session record and a bare pointer record.
  start="$build/records-start"
  rm -rf "$start" && mkdir -p "$start" "$build/records-corpus"
  frame='{"m_FrameTime":0,"m_MousePosition":{"x":270,"y":480,"z":0},"m_Enter":true,"m_Hold":true,"m_Exit":false}'
  printf '{"m_MouseRecord":[%s]}' "$frame" > "$start/pointer.json"
  printf '{"m_MouseRecord":[%s],"session":{"player":"novice","seed":1,"frameTime":0.016666668,"screenWidth":540,"screenHeight":960,"content":"fnv1a64:0123456789abcdef","preferences":""}}' \
    "$frame" > "$start/session.json"
  exec "$fuzzer" "$build/records-corpus" "$start" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -artifact_prefix="$build/" -print_final_stats=1 "$@"
fi
if [ "$save" = 1 ]; then
  cmake --build "$build" --target save_fuzzer -j "$(nproc)"
  fuzzer=$(find "$build" -name save_fuzzer -type f -perm -u+x | head -n 1)
  # Initial corpus: a save as the manager writes it, and the shapes it must refuse (a string, a
  # negative and a huge index, a fraction, cut text).
  start="$build/save-start"
  rm -rf "$start" && mkdir -p "$start" "$build/save-corpus"
  printf '%s' '{"m_LevelIndex":4}' > "$start/save"
  printf '%s' '{"m_LevelIndex":"4"}' > "$start/string"
  printf '%s' '{"m_LevelIndex":-3,"other":[1,2]}' > "$start/negative"
  printf '%s' '{"m_LevelIndex":18446744073709551615}' > "$start/huge"
  printf '%s' '{"m_LevelIndex":4.5}' > "$start/fraction"
  printf '%s' '{"m_LevelIndex":' > "$start/cut"
  exec "$fuzzer" "$build/save-corpus" "$start" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -artifact_prefix="$build/" -print_final_stats=1 "$@"
fi
cmake --build "$build" --target content_fuzzer preferences_fuzzer -j "$(nproc)"
fuzzer=$(find "$build" -name content_fuzzer -type f -perm -u+x | head -n 1)
prefs_fuzzer=$(find "$build" -name preferences_fuzzer -type f -perm -u+x | head -n 1)

# Initial corpus: every content folder we have, one input per folder and one per file.
start="$build/start"
rm -rf "$start" && mkdir -p "$start" "$build/corpus"
n=0
for dir in content tests/engine/assets/fixtures/* tests/apps/varnock/broken-content; do
  [ -d "$dir" ] || continue
  packed="$start/folder-$n"
  : > "$packed"
  while IFS= read -r file; do
    rel=${file#"$dir"/}
    printf '=== %s\n' "$rel" >> "$packed"
    cat "$file" >> "$packed"
    printf '\n' >> "$packed"
    cp "$file" "$start/file-$n-$(echo "$rel" | tr '/' '_')"
  done < <(find "$dir" -name '*.json' | sort)
  n=$((n + 1))
done

# Inputs may grow to the largest seed and a little past it: libFuzzer cuts every seed longer than
# -max_len, which would leave the packed content/ folder (about 40 KB) a truncated, unreadable file.
largest=$(find "$start" -type f -printf '%s\n' | sort -n | tail -n 1)
max_len=$(( largest + 4096 > 8192 ? largest + 4096 : 8192 ))
"$fuzzer" "$build/corpus" "$start" -dict=tests/engine/assets/fuzz/content.dict \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
  -artifact_prefix="$build/" -print_final_stats=1 "$@"

# The preferences reader: a file as the store writes it, an empty store, and the shapes it must set
# aside (a wrong format, a value out of range, a duplicate key, cut text).
prefs_start="$build/prefs-start"
rm -rf "$prefs_start" && mkdir -p "$prefs_start" "$build/prefs-corpus"
printf '%s' '{"format":"varnock-preferences","version":1,"entries":{"PlayerLevel":3,"Currency":1250,"Upgrade.MaxUnits":4}}' > "$prefs_start/store"
printf '%s' '{"format":"varnock-preferences","version":1,"entries":{}}' > "$prefs_start/empty"
printf '%s' '{"format":"other","version":2,"entries":{"a":1}}' > "$prefs_start/format"
printf '%s' '{"format":"varnock-preferences","version":1,"entries":{"a":2147483648,"b":-1.5}}' > "$prefs_start/range"
printf '%s' '{"format":"varnock-preferences","version":1,"entries":{"a":1,"a":2}}' > "$prefs_start/twice"
printf '%s' '{"format":"varnock-preferences","version":1,"entries":{"\u00fc\ud83d\ude00":1' > "$prefs_start/cut"
"$prefs_fuzzer" "$build/prefs-corpus" "$prefs_start" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=4096 -artifact_prefix="$build/" -print_final_stats=1 "$@"
