#!/usr/bin/env bash
# Every fuzz target, built without libFuzzer: the ones that make seeds write them into a folder that
# does not exist yet, each runs over its seeds without failing, and none leaves its temporary folder.
#   bash tests/scripts/fuzz_seeds.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
BUILD="$1"
SRC="$2"
shopt -s nullglob
bins=("$BUILD"/fuzzreplay_*)
[ "${#bins[@]}" -gt 0 ] || { echo "no fuzzreplay_* programs in $BUILD"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for bin in "${bins[@]}"; do
  name="${bin##*/fuzzreplay_}"
  seeds="$work/seeds/not/made/yet/$name"
  tmp="$work/tmp-$name"
  mkdir -p "$tmp"
  TMPDIR="$tmp" TAVRO_FUZZ_SEEDS="$seeds" "$bin" || { echo "FAIL $name: seed mode exited $?"; status=1; }
  files=("$seeds"/*)
  if grep -qE "MaybeWriteSeeds|TAVRO_FUZZ_SEEDS" "$SRC/fuzz/$name.cpp" && [ "${#files[@]}" -eq 0 ]; then
    echo "FAIL $name: wrote no seeds into a new folder"
    status=1
  fi
  if ! TMPDIR="$tmp" "$bin" "${files[@]}"; then
    echo "FAIL $name: failed on its own seeds"
    status=1
  fi
  left="$(ls -A "$tmp")"
  if [ -n "$left" ]; then
    echo "FAIL $name: left $left in its temporary folder"
    status=1
  fi
  echo "ok $name: ${#files[@]} seeds"
done
exit $status
