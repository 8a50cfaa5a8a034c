#!/usr/bin/env bash
# tavro.exe under Wine shows each distinct message once: a location naming one missing sound
# 10,000 times raises one box, and a close request to the program (taskkill without /F, which
# closes every window of it, the box included) ends it through its exit (code 1) while the box
# is up; so does a close request to the main window alone (WM_CLOSE, or the system menu's Close
# as the taskbar sends it), which closes the box too.
#   bash tests/wine/wine_message_boxes.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@" post_close.exe
need xwininfo
wine_window_test
fail() { echo "FAIL: $*"; tail -5 "$dir/game/err.txt" 2>/dev/null; exit 1; }
start_xvfb
mkdir game
default_data "$LINUX" game/data || fail "tavro-mkdata failed"
cp "$WIN/tavro.exe" game/
rm -f game/data/sounds/select.vag
script=game/data/bkdrops/back21/backdrop.txt  # the first location of the Tavro game
for _ in $(seq 10000); do printf 'SOUNDEFX data\\sounds\\gone.vag 20\r\n'; done >> "$script"
# The ids of the message boxes (windows titled "...") up now.
boxes() { xwininfo -root -tree 2>/dev/null | awk '$2 == "\"...\":" { print $1 }'; }
# Waits up to 60 s for a box; fails when the program ends first.
wait_box() {
  for _ in $(seq 600); do
    [ -n "$(boxes)" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "tavro.exe ended before its message box"
    sleep 0.1
  done
  fail "no message box"
}
# Closes the box that is up (as its OK button does) and waits until it is gone.
close_box() {
  local b
  b="$(boxes | head -1)"
  xdotool windowfocus --sync "$b" 2>/dev/null
  xdotool key Return
  for _ in $(seq 100); do [ "$(boxes | head -1)" != "$b" ] && return 0; sleep 0.1; done
  fail "the box did not close"
}
cd game
# Quit while a box is up: the close request closes the box and ends the program through its exit.
wine_start tavro.exe -G1
wait_box
wine taskkill /IM tavro.exe >/dev/null 2>&1
finish "a close request with a box up"
for request in close sysclose; do
  wine_start tavro.exe -G1
  wait_box
  wine "$WIN/post_close.exe" "$request" 2>/dev/null || fail "post_close $request found no main window"
  for _ in $(seq 50); do [ -z "$(boxes)" ] && break; sleep 0.1; done
  [ -z "$(boxes)" ] || fail "the box stayed up after $request to the main window"
  finish "$request to the main window with a box up"
done

# Each distinct message once.
wine_start tavro.exe -G1
wait_box
grep -q 'select.vag Not There' err.txt || fail "the first box is not the missing select.vag"
close_box
wait_box  # the location's missing sound
close_box
# No further box: the game runs.
for _ in $(seq 30); do
  [ -n "$(boxes)" ] && fail "a second box for the same message"
  sleep 0.1
done
n="$(grep -c 'gone.vag Not There' err.txt)"
[ "$n" -eq 1 ] || fail "the repeated message was written $n times, expected once"
echo ok
