#!/usr/bin/env bash
# Runs one cross-built Windows program under Wine in a private prefix; fails clearly and never waits on a dialog.
#   bash scripts/wine_test.sh [--prefix DIR] [--timeout SECONDS] [--keep-display] PROGRAM.exe [ARGS...]
# The prefix (default: wine-prefix beside the program) is made on first use, one set-up at a
# time, with Wine's crash dialog switched off and a HOME of its own (scripts/wine_prefix.bash),
# which the program runs with too. Without --keep-display the program sees no X
# display, so nothing it or Wine does can open a window and wait for a click. The exit code is
# the program's; a program that cannot be started or runs past the time limit fails with a
# line that names it. Wine runs with a fixed address-space layout (wine_fixed_layout), and a
# failed program's stderr that GoogleTest held in a temporary file is printed.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.bash"
wine_fixed_layout "$0" "$@"
prefix=""
limit=1200
keep_display=0
while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix="$2"; shift 2 ;;
    --timeout) limit="$2"; shift 2 ;;
    --keep-display) keep_display=1; shift ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ]; then
  echo "usage: bash scripts/wine_test.sh [--prefix DIR] [--timeout SECONDS] [--keep-display] PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
exe="$1"
shift
name="$(basename "$exe")"
fail() { echo "wine_test: $name: $*" >&2; exit 1; }

command -v wine >/dev/null 2>&1 || fail "wine is not installed (Debian packages wine, wine64)"
[ -f "$exe" ] || fail "no such program: $exe"
[ -n "$prefix" ] || prefix="$(cd "$(dirname "$exe")" && pwd)/wine-prefix"

if [ "$keep_display" = 0 ]; then unset DISPLAY WAYLAND_DISPLAY; fi
wine_prefix "$prefix" || fail "cannot set up the Wine prefix $prefix"
wine_home "$prefix/home"
# Wine's errors of its own address space stay visible: a process that dies before its first
# line says why.
export WINEDEBUG=-all,err+virtual

# A server that outlives each program by half a minute saves a Wine start-up per program.
wineserver -p 30 >/dev/null 2>&1 || true

# Output goes to a file, not a pipe: Wine's own service processes inherit the program's handles
# and would hold a pipe open long after the program ended.
out="$(mktemp)"
began="$(mktemp)"
trap 'rm -f "$out" "$began"' EXIT
timeout -k 10 "$limit" wine "$exe" "$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" != 0 ]; then
  # A death test's parent holds its own stderr in a GoogleTest file in Temp while the child
  # runs; one that aborts there (exit code 3, "CHECK failed") leaves its last words only in it.
  # Another program in the same prefix may have left one in the same span: each is named.
  find "$prefix/drive_c/users" -path '*/Temp/gte*.tmp' -newer "$began" -size +0 2>/dev/null |
    while read -r held; do
      echo "wine_test: $name: stderr that GoogleTest held in $held (of this or another program in the prefix):" >&2
      cat "$held" >&2
      echo >&2
    done
fi
if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
  fail "still running after $limit s, stopped"
elif [ "$rc" != 0 ] && [ ! -s "$out" ]; then
  fail "exit code $rc without any output: it did not start under Wine (a missing DLL or a broken build?)"
elif [ "$rc" != 0 ]; then
  fail "exit code $rc"
fi
exit 0
