#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seed corpus,
# as many side by side as there are cores (JOBS).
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

# One target's run: seeds made where missing, then fuzzing for SECONDS_EACH; its report goes to
# build-fuzz/NAME.report, and the exit status says whether it found a failure.
fuzz_one() {
  local t="$1" name="${1#fuzz_}"
  local seeds="$ROOT/fuzz/corpus/$name" work="$ROOT/build-fuzz/corpus/$name" crashes="$ROOT/build-fuzz/crashes/$name"
  # Each run gets a temporary folder of its own, removed afterwards even when the target died.
  local tmp="$ROOT/build-fuzz/tmp/$name" report="$ROOT/build-fuzz/$name.report" rc=0
  rm -rf "$tmp"
  mkdir -p "$work" "$crashes" "$tmp"
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    # Targets that make their own seeds write them and exit; the others start from an empty corpus.
    mkdir -p "$seeds"
    TMPDIR="$tmp" TAVRO_FUZZ_SEEDS="$seeds" timeout 60 "build-fuzz/$t" -runs=0 >/dev/null 2>&1 || true
  fi
  echo "== $t: ${SECONDS_EACH}s ($(ls -A "$seeds" | wc -l) seeds)" > "$report"
  TMPDIR="$tmp" "build-fuzz/$t" -max_total_time="$SECONDS_EACH" -max_len=8192 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$seeds" 2>"build-fuzz/$t.log" || rc=1
  rm -rf "$tmp"
  [ "$rc" = 0 ] || echo "!! $t found a failure; see build-fuzz/$t.log and $crashes" >> "$report"
  grep -E "stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb" "build-fuzz/$t.log" >> "$report" || true
  return "$rc"
}

# The targets run side by side, one per core (JOBS), each for its own SECONDS_EACH: the stage
# takes SECONDS_EACH for every JOBS targets instead of SECONDS_EACH for every target.
SLOTS="${JOBS:-$(nproc)}"
status=0
running=0
for t in "${TARGETS[@]}"; do
  if [ "$running" -ge "$SLOTS" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for t in "${TARGETS[@]}"; do
  report="$ROOT/build-fuzz/${t#fuzz_}.report"
  if grep -q '^!! ' "$report"; then grep '^!! ' "$report" >&2; grep -v '^!! ' "$report"; else cat "$report"; fi
  rm -f "$report"
done
exit $status
