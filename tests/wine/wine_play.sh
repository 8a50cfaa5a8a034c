#!/usr/bin/env bash
# Plays tavro.exe under Wine in a real window on a wide Xvfb screen, as a person would with
# xdotool: the Windows zip (its LICENSE.txt the MIT text with CRLF) unpacked into a folder whose
# name has a blank and a non-ASCII letter, started from another working folder. The first panel
# and the pay table show the same pixels as the Linux build; the system pointer is hidden over
# the game only while the game is the active window; Escape, a Tavro hand dealt and paid,
# Solitaire (its panel opened by a tapped Escape) and back, Exit (code 1).
# Then -G0 covers the screen with the frame scaled and letterboxed, takes a click through the
# scaling, and Alt+F4 ends it (code 1).
#   bash tests/wine/wine_play.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@" tavro-headless
source "$SRC/tests/scripts/play_steps.bash"
need import convert compare zip cc xclock
wine_window_test
# With TAVRO_SHOTS=DIR, the screens the test reaches are kept there for people to look at.
keep_shot() { [ -n "${TAVRO_SHOTS:-}" ] && cp -f cur.png "$TAVRO_SHOTS/$1.png"; return 0; }
fail() {
  echo "FAIL: $*"
  [ -n "$(message_box 2>/dev/null)" ] && echo "a message box is up; the program said:"
  [ -f "$dir/elsewhere/err.txt" ] && tail -5 "$dir/elsewhere/err.txt"
  cp -f cur.png "${TAVRO_SHOTS:-/tmp}/wine_play_fail.png" 2>/dev/null
  exit 1
}

# Reads the X pointer's image: "WIDTH HEIGHT VISIBLE-PIXELS".
cc -o cursor_pixels "$SRC/tests/wine/cursor_pixels.c" -lX11 -lXfixes || fail "cannot build cursor_pixels (libxfixes-dev)"
# pointer_at X Y hidden|shown: the system pointer moved to screen position (X, Y) is so
pointer_at() {
  xdotool mousemove "$1" "$2" sleep 0.3
  local seen; seen="$("$dir/cursor_pixels" | cut -d' ' -f3)"
  case "$3" in
    hidden) [ "$seen" = 0 ] || fail "the system pointer shows at $1,$2 over the window ($seen pixels)${4:+ $4}" ;;
    shown) [ "${seen:-0}" -gt 0 ] || fail "the system pointer is hidden at $1,$2 ${4:-off the window}" ;;
  esac
}

bash "$SRC/scripts/package_windows.sh" "$WIN" "$LINUX" tavro.zip >/dev/null || fail "packing the zip failed"
game="$dir/Tavro Spiele ü"
mkdir "$game"
(cd "$game" && cmake -E tar xf ../tavro.zip) || fail "the zip does not unpack"
[ -f "$game/tavro.exe" ] && [ -f "$game/README.txt" ] && [ -f "$game/data/menu/mainmenu.tga" ] ||
  fail "the zip lacks tavro.exe, README.txt or data/"
sed 's/$/\r/' "$SRC/LICENSE" | cmp -s - "$game/LICENSE.txt" || fail "the zip's LICENSE.txt is not the MIT text with CRLF line ends"

# The Linux build's frames of the same data: the first panel, the table once dealt, the hand.
mkdir linux && cp -r "$game/data" linux/
printf '@frame 5 shot panel.png\n' > linux/s.txt
(cd linux && "$LINUX/tavro-headless" s.txt -G1 >/dev/null 2>&1)
[ -f linux/panel.png ] || fail "tavro-headless made no reference frames"
make_references "$LINUX/tavro-headless" "$PWD/linux"

read -r PW PH <<< "$(tga_size "$game/data/menu/mainmenu.tga")"
OX=$((400 - PW / 2)); OY=$((300 - PH / 2))
SW=1280; SH=720
start_xvfb "${SW}x${SH}"
mkdir elsewhere
cd elsewhere  # no data/ here: the program must use the folder beside tavro.exe

WX=0; WY=0; win=""
start() {  # start [mode]: runs tavro.exe and waits for its window
  # The pointer off the window, so the first frames draw it where the Linux reference has it.
  for _ in $(seq 20); do
    xdotool mousemove 1 1 sleep 0.05
    [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:1 y:1" ] && break
  done
  wine_start "$game/tavro.exe" "$@"
  wait_window
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$win")"
  WX=$X; WY=$Y; WW=$WIDTH; WH=$HEIGHT
}

# ---- -G1: the first frame shows the Tavro panel, pixel for pixel as on Linux ---------------
start -G1
[ "$WW" = 800 ] && [ "$WH" = 600 ] || fail "client area ${WW}x${WH}, expected 800x600"
wait_first_panel
same_as ../linux/panel.png "$OX" "$OY" "$PW" "$PH" "the first panel"
cp cur.png first.png; G1X=$WX; G1Y=$WY
keep_shot wine_g1

# Escape closes it; the pay table and status bar of the dealt table are the Linux build's pixels.
close_first_panel
same_as "$REF/ref_table.png" 493 390 307 172 "the pay table"
same_as "$REF/ref_table.png" 0 572 800 28 "the status bar"
pointer_at 1 1 shown
pointer_at $((WX + 700)) $((WY + 300)) hidden
# With another window active, the system pointer shows over the game too.
xclock -geometry 100x100+$((SW - 110))+10 & clock=$!
for _ in $(seq 50); do other="$(xdotool search --pid "$clock" 2>/dev/null | tail -1)"; [ -n "$other" ] && break; sleep 0.1; done
[ -n "$other" ] || fail "xclock opened no window"
xdotool windowfocus --sync "$other" 2>/dev/null
sleep 0.5
pointer_at $((WX + 650)) $((WY + 320)) shown "over the window while another one is active"
kill "$clock"; wait "$clock" 2>/dev/null
# A click back into the game (on the status bar, which takes none) makes it active again.
click 700 590
xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.5
pointer_at $((WX + 700)) $((WY + 300)) hidden "once the game is active again"
play_tavro_hand
keep_shot wine_g1_hand

# ---- Solitaire through the panel, and back ---------------------------------------------------
# The Escape that opens the panel is a tap, up again before the next frame reads the keys.
held_key="$(declare -f key)"
key() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key --delay 0 "$1" sleep 0.1; }
switch_game Solitaire
eval "$held_key"
tavrorows="$rows_before"
close_solitaire_panel
keep_shot wine_g1_solitaire
alive
switch_game Tavro
[ "$(hash $(ROWS))" = "$tavrorows" ] || fail "switching back did not bring the Tavro panel"

# ---- Exit from the panel ends the program with code 1 ------------------------------------------
read -r EW EH <<< "$(tga_size "$game/data/menu/exit.tga")"
click $((OX + 353 + EW / 2)) $((OY + 353 + EH / 2))
finish "Exit"

# ---- -G0: the whole screen, the frame scaled with its aspect kept between black bars ----------
start -G0
[ "$WX" = 0 ] && [ "$WY" = 0 ] && [ "$WW" = "$SW" ] && [ "$WH" = "$SH" ] ||
  fail "-G0 window ${WW}x${WH} at $WX,$WY, expected the ${SW}x${SH} screen"
VW=$((SH * 4 / 3)); VX=$(((SW - VW) / 2))
ok=0
for _ in $(seq 200); do
  shot
  awk -v s="$(spread $((VX + (OX + 20) * VW / 800)) $(((OY + 100) * SH / 600)) 300 200)" 'BEGIN { exit !(s > 0.05) }' &&
    { ok=1; break; }
  alive
  sleep 0.1
done
[ $ok = 1 ] || fail "-G0 shows no panel"
sleep 1
shot
keep_shot wine_g0
for bar in "0 0 $VX $SH" "$((VX + VW)) 0 $((SW - VX - VW)) $SH"; do
  read -r bx by bw bh <<< "$bar"
  m="$(convert cur.png -crop "${bw}x${bh}+$bx+$by" +repage -format '%[fx:maxima]' info:)"
  awk -v m="$m" 'BEGIN { exit !(m == 0) }' || fail "-G0 bar at x $bx is not black"
done
convert cur.png -crop "${VW}x${SH}+$VX+0" +repage -resize 800x600\! g0.png
convert first.png -crop "800x600+$G1X+$G1Y" +repage g1.png
err="$(compare -metric RMSE g0.png g1.png null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/')"
awk -v e="$err" 'BEGIN { exit !(e < 0.08) }' || fail "-G0 does not show the frame scaled into the screen (RMSE $err)"
pointer_at $((VX / 2)) $((SH / 2)) hidden  # over a bar: still the client area
# A click on the game-switch button, placed through the scaling, opens the Solitaire panel.
ROWS="$((VX + (OX + 20) * VW / 800)) $(((OY + 100) * SH / 600)) 300 50"
rows="$(hash $ROWS)"
click $((VX + (OX + 7 + 40) * VW / 800)) $(((OY + 353 + 20) * SH / 600))
wait_change $ROWS "$rows" 10 || fail "a click in -G0 does not reach the game-switch button"
# Alt+F4 asks the window to close: the program ends once F4 is up, with code 1.
alt_f4
finish "Alt+F4"
echo ok
