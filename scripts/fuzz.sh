#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seed corpus.
#   bash scripts/fuzz.sh [seconds-per-target] [target ...]   (default 60 s, every fuzz_* target)
# Seeds are made by each target itself (TAVRO_FUZZ_SEEDS mode) into fuzz/corpus/NAME; new inputs
# found while fuzzing go to build-fuzz/corpus/NAME, crashes to build-fuzz/crashes/NAME.
set -euo pipefail
SECONDS_EACH="${1:-60}"
shift || true
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
command -v clang++ >/dev/null || { echo "clang++ is needed: apt-get install clang" >&2; exit 1; }

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTAVRO_FUZZ=ON -DTAVRO_TESTS=OFF -DTAVRO_BENCH=OFF -DTAVRO_TOOLS=OFF >/dev/null
if [ "$#" -gt 0 ]; then TARGETS=("$@"); else
  mapfile -t TARGETS < <(for f in fuzz/*.cpp; do echo "fuzz_$(basename "$f" .cpp)"; done)
fi
ninja -C build-fuzz -j "${JOBS:-6}" "${TARGETS[@]}"

status=0
for t in "${TARGETS[@]}"; do
  name="${t#fuzz_}"
  seeds="$ROOT/fuzz/corpus/$name"
  work="$ROOT/build-fuzz/corpus/$name"
  crashes="$ROOT/build-fuzz/crashes/$name"
  # Each run gets a temporary folder of its own, removed afterwards even when the target died.
  tmp="$ROOT/build-fuzz/tmp/$name"
  rm -rf "$tmp"
  mkdir -p "$work" "$crashes" "$tmp"
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    # Targets that make their own seeds write them and exit; the others start from an empty corpus.
    mkdir -p "$seeds"
    TMPDIR="$tmp" TAVRO_FUZZ_SEEDS="$seeds" timeout 60 "build-fuzz/$t" -runs=0 >/dev/null 2>&1 || true
  fi
  echo "== $t: ${SECONDS_EACH}s ($(ls -A "$seeds" | wc -l) seeds)"
  if ! TMPDIR="$tmp" "build-fuzz/$t" -max_total_time="$SECONDS_EACH" -max_len=8192 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$seeds" 2>"build-fuzz/$t.log"; then
    echo "!! $t found a failure; see build-fuzz/$t.log and $crashes" >&2
    status=1
  fi
  rm -rf "$tmp"
  grep -E "stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb" "build-fuzz/$t.log" || true
done
exit $status
