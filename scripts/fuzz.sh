#!/usr/bin/env bash
# Fuzzes the content loader with libFuzzer (clang-14, AddressSanitizer + UBSan) for a while.
#   scripts/fuzz.sh [SECONDS] [extra libFuzzer flags...]      default 300 s
#   scripts/fuzz.sh records [SECONDS] [flags...]              the session record reader instead
# Builds build/fuzz (separate from the dev build), packs the test fixtures and content/ into an
# initial corpus, and fuzzes into build/fuzz/corpus. A crash, leak, hang or sanitizer report stops
# it with the input saved as build/fuzz/crash-* (reproduce: build/fuzz/.../content_fuzzer FILE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
target=content_fuzzer
if [ "${1:-}" = records ]; then
  target=record_fuzzer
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
cmake --build "$build" --target "$target" -j "$(nproc)"
fuzzer=$(find "$build" -name "$target" -type f -perm -u+x | head -n 1)

if [ "$target" = record_fuzzer ]; then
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

"$fuzzer" "$build/corpus" "$start" -dict=tests/engine/assets/fuzz/content.dict \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -artifact_prefix="$build/" -print_final_stats=1 "$@"
