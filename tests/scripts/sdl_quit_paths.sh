#!/usr/bin/env bash
# The SDL program never runs unseen and always has a way out: with no display it ends at once
# with code 3 and one line saying why; with a message box up, SIGTERM and SIGINT end it through
# the exit (code 1) and take the box with it.
set -u
BUILD="$1"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
built "$BUILD" tavro
test_folder
fail() { echo "FAIL: $*"; cat err.txt 2>/dev/null; exit 1; }
default_data "$BUILD" || fail "tavro-mkdata failed"

# No display: no offscreen fallback, an exit code that is not the normal one.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 "$BUILD/tavro" -G1 2> err.txt
rc=$?
[ "$rc" -eq 3 ] || fail "no display: exit code $rc, expected 3"
grep -q 'no window could be made: no display could be opened' err.txt || fail "no display: no reason given"
[ "$(wc -l < err.txt)" -eq 1 ] || fail "no display: more than the one line"
# Nor when the session's runtime folder is missing too (the Wayland client library complains).
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy timeout 20 "$BUILD/tavro" -G1 2> err.txt
[ "$?" -eq 3 ] && [ "$(wc -l < err.txt)" -eq 1 ] || fail "no display, no runtime folder: not one line"

need Xvfb xwininfo
start_xvfb
# The box's window, titled "...", by its id; empty while there is none.
box_window() { xwininfo -root -tree 2>/dev/null | awk '$2 == "\"...\":" { print $1 }'; }
# A missing effect raises a box at start-up; the signal comes while it is up.
rm -f data/sounds/select.vag
for sig in TERM INT; do
  # A background job starts with SIGINT ignored, which the program keeps: give it the default.
  env --default-signal=INT SDL_AUDIODRIVER=dummy "$BUILD/tavro" -G1 2> err.txt &
  pid=$!
  box="$(first_output 100 box_window)"
  [ -n "$box" ] || fail "SIG$sig: no message box appeared"
  kill -"$sig" "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "SIG$sig: still running 5 s after the signal, with its box up"
  wait "$pid"; rc=$?
  pid=""
  [ "$rc" -eq 1 ] || fail "SIG$sig: exit code $rc, expected 1"
  sleep 0.3
  [ -z "$(box_window)" ] || fail "SIG$sig: the box outlived the program"
  grep -q 'select.vag is .*/data/sounds/select.vag on disk' err.txt || fail "SIG$sig: no disk path for the missing file"
done
echo ok
