#!/usr/bin/env bash
# The Windows build's real audio path: tavro.exe under Wine on Xvfb mixes into waveOut, Wine plays
# it through ALSA, and a private ALSA set-up writes ALSA's default device to a file: the opening
# overlay's menu effect and then the theme and ambience are in it. Alt+F4 ends the program (code 1).
#   bash tests/wine/wine_audio.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
WIN="$1"
SRC="$2"
LINUX="$3"
[ -f "$WIN/tavro.exe" ] || { echo "tavro.exe not built"; exit 77; }
[ -x "$LINUX/tavro-mkdata" ] || { echo "tavro-mkdata not built"; exit 77; }
source "$SRC/tests/scripts/xvfb.bash"
source "$SRC/tests/scripts/mixed_output.bash"
source "$SRC/tests/wine/wine.bash"
need Xvfb xdotool
dir="$(mktemp -d)"
xpid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
fail() { echo "FAIL: $*"; tail -5 err.txt 2>/dev/null; exit 1; }
wine_setup "$WIN"
wineserver -k 2>/dev/null
"$LINUX/tavro-mkdata" --out data >/dev/null 2>&1 || fail "tavro-mkdata failed"
cp "$WIN/tavro.exe" .
start_xvfb
wine_start tavro.exe -G1
win=""
for _ in $(seq 600); do
  win="$(xdotool search --name '^Tavro:$' 2>/dev/null | head -1)"
  [ -n "$win" ] && break
  [ -n "$(message_box)" ] && fail "a message box instead of the game"
  kill -0 "$pid" 2>/dev/null || fail "tavro.exe ended before its window appeared"
  sleep 0.1
done
[ -n "$win" ] || fail "no window titled Tavro:"
# Six seconds of the opening overlay, counted from the first sound written.
for _ in $(seq 300); do [ -s sound.raw ] && break; sleep 0.1; done
sleep 6
[ -n "$(message_box)" ] && fail "a message box is up"
kill -0 "$pid" 2>/dev/null || fail "tavro.exe ended early"
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool keydown alt keydown F4 sleep 0.2 keyup F4 keyup alt
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Alt+F4 did not end the program"
wait "$pid"; rc=$?; pid=""
[ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
grep -q "Sound System Not Initialized" err.txt && fail "no sound device opened"
check_mixed_output sound.raw || fail "the captured output"
echo ok
