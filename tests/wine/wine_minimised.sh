#!/usr/bin/env bash
# A minimised window under Wine, in a Wine virtual desktop (bare Xvfb has no window manager to
# carry out a minimise): with the options panel open and at the table, the system menu's
# Minimize stops every present while the game's frames go on and the music stays fed; after the
# restore the window is shown again, and the deal the player started just before minimising
# has gone on meanwhile. The program's present log (TAVRO_PRESENT_LOG: one byte per paced
# frame, 'B' sent pixels, 'P' a present that sent nothing, '.' no present) tells the frames.
#   bash tests/wine/wine_minimised.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@"
source "$SRC/tests/scripts/play_steps.bash"
desktop_test wine_minimised
TAVRO_PRESENT_LOG=presents.txt desktop_game
WX=112; WY=84  # where the program centres its client area on the desktop (see wine_modal.sh)
logged() { stat -c %s presents.txt 2>/dev/null || echo 0; }
# since MARK CHARS: how many bytes of the present log after MARK are among CHARS
since() { tail -c +$(($1 + 1)) presents.txt | tr -cd "$2" | wc -c; }
# minimised_for SECONDS WHAT: minimises, stays so, and checks the frames and the sound of that time
minimised_for() {
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key alt+space sleep 0.7 key n sleep 1
  local mark from to paced shown
  mark="$(logged)"; from="$(frames)"
  sleep "$1"
  paced="$(since "$mark" 'BP.')"; shown="$(since "$mark" BP)"; to="$(frames)"
  alive
  echo "minimised, $2: $paced frames paced, $shown presented"
  [ "$paced" -gt 0 ] || fail "the game's frames stopped while minimised, $2"
  [ "$shown" = 0 ] || fail "$shown of $paced frames were presented while minimised, $2"
  loud sound.raw "$from" "$to" "the music while minimised, $2"
}
# restore: the iconic window's restore button, at the desktop's bottom left; presents come back
restore() {
  local mark
  mark="$(logged)"
  xdotool mousemove 50 756 click --repeat 2 --delay 100 1 sleep 1
  xdotool windowfocus --sync "$win" 2>/dev/null
  for _ in $(seq 50); do [ "$(since "$mark" BP)" -gt 0 ] && return 0; sleep 0.1; done
  fail "no present after the restore, $1"
}
for _ in $(seq 300); do [ "$(frames)" -gt 0 ] && break; sleep 0.1; done
[ "$(frames)" -gt 0 ] || fail "no sound was captured"
wait_first_panel
for _ in $(seq 50); do [ "$(since 0 B)" -gt 0 ] && break; sleep 0.1; done
[ "$(since 0 B)" -gt 0 ] || fail "the present log shows no frame sent (TAVRO_PRESENT_LOG)"

# ---- the options panel open ---------------------------------------------------------------------
minimised_for 5 "panel open"
restore "panel open"
panel_open || fail "the panel is not shown again after the restore"

# ---- the table: the deal goes on while minimised ------------------------------------------------
# The deal and the status prompt's uncovering take about four seconds of frames. Minimised for
# longer than that, the first shot after the restore already shows them settled.
key Escape
minimised_for 6 "at the table"
restore "at the table"
shot
early="$(hash 0 581 470 18) $(hash 15 8 90 104)"
wait_stable 0 581 470 18 || fail "the status prompt never settles"
wait_stable 15 8 90 104 || fail "the first card never settles"
[ "$early" = "$(hash 0 581 470 18) $(hash 15 8 90 104)" ] || fail "the deal did not go on while minimised"
mark="$(logged)"
sleep 2
[ "$(since "$mark" B)" -gt 0 ] || fail "the table sends no frames after the restore"
alt_f4
for _ in $(seq 100); do [ -z "$(xdotool search --name '^Tavro:$' 2>/dev/null)" ] && break; sleep 0.1; done
[ -z "$(xdotool search --name '^Tavro:$' 2>/dev/null)" ] || fail "Alt+F4 did not end the program"
echo ok
