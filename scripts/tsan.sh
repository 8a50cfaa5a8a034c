#!/usr/bin/env bash
# Builds the whole suite with ThreadSanitizer into build-tsan/ and runs it (not part of CI).
#   bash scripts/tsan.sh [ctest arguments ...]     JOBS sets the parallelism (default 4)
# A report of a race, or of a lock used wrongly, fails the test it happens in.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
JOBS="${JOBS:-4}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_TSAN=ON -DTAVRO_BENCH=OFF \
  "${launcher[@]}" >/dev/null
ninja -C build-tsan -j "$JOBS"
# halt_on_error ends the process at the first report, so a race cannot pass as a warning; the
# suppressions name only uninstrumented libraries (scripts/tsan.supp).
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/scripts/tsan.supp ${TSAN_OPTIONS:-}" \
  ctest --test-dir build-tsan -j "$JOBS" --output-on-failure "$@"
