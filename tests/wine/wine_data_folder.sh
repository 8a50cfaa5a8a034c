#!/usr/bin/env bash
# tavro.exe under Wine takes a data folder only when it holds the game's content: a lone
# tavro.exe says in plain words where it looked and to unpack the whole zip (code 1); started
# where an unrelated data\ lies, it uses the content beside itself (and, with no display here,
# ends at its window with code 3, having said nothing about the data).
#   bash tests/wine/wine_data_folder.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@"
need wine
test_folder
fail() { echo "FAIL: $*"; cat "$dir/err.txt" 2>/dev/null; exit 1; }
run() {  # run FOLDER EXE: runs EXE with FOLDER as its working folder; rc is the program's exit code
  (cd "$1" && bash "$SRC/scripts/wine_test.sh" --prefix "$WIN/wine-prefix" --timeout 120 "$2" -G1) > "$dir/err.txt" 2>&1
  rc=$?
  # wine_test.sh reports a non-zero exit code in a line of its own and fails.
  local code
  code="$(sed -n 's/^wine_test: .*: exit code \([0-9]*\)$/\1/p' "$dir/err.txt")"
  [ -n "$code" ] && rc="$code"
}
mkdir -p "$dir/lone" "$dir/game" "$dir/elsewhere/data/decks"
cp "$WIN/tavro.exe" "$dir/lone/"
run "$dir/lone" "$dir/lone/tavro.exe"
[ "$rc" -eq 1 ] || fail "lone tavro.exe: exit code $rc, expected 1"
grep -q "was not found" "$dir/err.txt" || fail "lone tavro.exe: no word about the missing content"
grep -q "Unpack the whole zip" "$dir/err.txt" || fail "lone tavro.exe: no advice"
grep -q 'Looked in: [A-Z]:\\[^,]*\\lone\\data\. ' "$dir/err.txt" || fail "lone tavro.exe: the folder looked in is not named once"

default_data "$LINUX" "$dir/game/data" || fail "tavro-mkdata failed"
cp "$WIN/tavro.exe" "$dir/game/"
echo unrelated > "$dir/elsewhere/data/decks/readme.txt"
run "$dir/elsewhere" "$dir/game/tavro.exe"
grep -q "was not found" "$dir/err.txt" && fail "stray data: the content beside tavro.exe was not taken"
grep -q "Bad Targa" "$dir/err.txt" && fail "stray data: the unrelated folder was used"
[ "$rc" -eq 3 ] || fail "stray data: exit code $rc, expected 3 (no window without a display)"
echo ok
