#!/usr/bin/env bash
# The system's own modal loops under Wine, in a Wine virtual desktop (which draws a title bar and
# a system menu): a lone Alt opens no menu, a title-bar drag held for seven seconds keeps the
# music fed (the captured output never repeats itself at the stream buffer's length, 65536
# frames, as replayed stale buffers would) and the game goes on after it, and the Escape that
# leaves the system menu (Alt+Space) does not also open the options panel.
#   bash tests/wine/wine_modal.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@"
source "$SRC/tests/scripts/play_steps.bash"
desktop_test wine_modal
desktop_game
# Inside the virtual desktop xdotool misreports window positions: the client area is where the
# program centres it on the 1024 x 768 desktop, and a drag moves it as far as the pointer went;
# the reported position only tells whether it moved.
WX=112; WY=84
placed() { eval "$(xdotool getwindowgeometry --shell "$win")"; echo "$X $Y"; }
read -r RX RY <<< "$(placed)"
# frames: the captured output's length in frames (four bytes each)
for _ in $(seq 300); do [ "$(frames)" -gt 0 ] && break; sleep 0.1; done
[ "$(frames)" -gt 0 ] || fail "no sound was captured"
wait_first_panel
close_first_panel
sleep 3  # past the opening effect: the theme and the ambience play
# moving TIMES: the table changes within TIMES tenths of a second (the scene animates)
WHOLE="0 0 800 570"
moving() { shot; local h; h="$(hash $WHOLE)"; wait_change $WHOLE "$h" "$1"; }
moving 10 || fail "the table does not animate by itself"

# ---- a lone Alt opens no menu loop: the game goes on ------------------------------------------------
xdotool keydown alt sleep 0.2 keyup alt sleep 0.5
moving 5 || fail "a lone Alt froze the game"
alive

# ---- a title-bar drag held for seven seconds ----------------------------------------------------
xdotool mousemove $((WX + 300)) $((WY - 8)) sleep 0.3 mousedown 1 sleep 0.3 mousemove_relative -- 40 30 sleep 0.5
from="$(frames)"
for _ in $(seq 14); do xdotool mousemove_relative -- 1 0 sleep 0.5; done
to="$(frames)"
xdotool mouseup 1
loud sound.raw "$from" "$to" "the music during the drag"
alive
read -r NX NY <<< "$(placed)"
[ "$NX" -gt "$RX" ] && [ "$NY" -gt "$RY" ] || fail "the drag did not move the window ($RX,$RY to $NX,$NY)"
WX=$((WX + 54)); WY=$((WY + 30))
moving 10 || fail "the game does not go on after the drag"

# ---- the Escape that closes the system menu stays there ------------------------------------------
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool keydown alt key space keyup alt sleep 1
moving 5 && fail "Alt+Space opened no system menu"
# One Escape closes the menu's popup; the system may keep the menu loop for a second one.
for _ in 1 2 3; do
  xdotool key Escape sleep 0.5
  moving 5 && break
done
moving 5 || fail "the system menu's loop never ended"
sleep 0.5
shot
[ "$(hash $STRIP)" != "$strip" ] || fail "the Escape that closed the system menu opened the options panel"
key Escape
panel_open || fail "Escape after the menu does not open the panel"
alt_f4
# The desktop's explorer may outlive the game: wait for the game's window to go.
for _ in $(seq 100); do [ -z "$(xdotool search --name '^Tavro:$' 2>/dev/null)" ] && break; sleep 0.1; done
[ -z "$(xdotool search --name '^Tavro:$' 2>/dev/null)" ] || fail "Alt+F4 did not end the program"
echo ok
