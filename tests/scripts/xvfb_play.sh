#!/usr/bin/env bash
# Plays the real program in an SDL window under Xvfb as a person would, with xdotool, checking
# every step from screenshots: the first panel, Escape, DEAL disabled, a Tavro hand, the switch to
# Solitaire, a drag, a double click to a foundation, and Exit (code 1). Then -G2 and -G0.
set -u
BUILD="$1"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
source "$(dirname "${BASH_SOURCE[0]}")/play_steps.bash"
built "$BUILD" tavro tavro-mkdata tavro-headless
need Xvfb xdotool import convert
content_folder "$BUILD"

fail() { window_fail xvfb_play "$@"; }
make_references "$BUILD/tavro-headless" "$dir"
read -r PW PH <<< "$(tga_size data/menu/mainmenu.tga)"
OX=$((400 - PW / 2)); OY=$((300 - PH / 2))

start_xvfb
TAVRO="$BUILD/tavro"

# ---- Tavro: the first frame shows the Tavro panel ----------------------------------------------
start -G1
G1X=$WX; G1Y=$WY
[ "$WW" = 800 ] && [ "$WH" = 600 ] || fail "client area ${WW}x${WH}, expected 800x600"
wait_first_panel
cp cur.png first.png

close_first_panel
same_as "$REF/ref_table.png" 493 390 307 172 "the pay table"
play_tavro_hand

# ---- switch to Solitaire through the panel --------------------------------------------------------
switch_game Solitaire
close_solitaire_panel

# A drag from the stock onto the waste turns the drawn cards over.
xdotool mousemove --window "$win" 424 520 sleep 0.3
shot
waste="$(hash 379 465 160 110)"
xdotool mousemove --window "$win" 252 520 sleep 0.1 mousedown 1 sleep 0.15 mousemove --window "$win" 330 520 \
  sleep 0.1 mousemove --window "$win" 424 520 sleep 0.15 mouseup 1
wait_change 379 465 160 110 "$waste" || fail "dragging from the stock to the waste moved nothing"
alive

# A double click sends an ace to a foundation: try the column tops and the waste tops of a pass
# through the stock; deal a new board when no ace shows up.
dbl() { xdotool mousemove --window "$win" "$1" "$2" sleep 0.1 click --repeat 2 --delay 70 1 sleep 0.4; }
found=0
for deal in 1 2 3 4 5 6 7 8; do
  sleep 0.3
  shot
  fnd="$(hash 50 40 410 120)"
  for k in 0 1 2 3 4 5 6; do
    dbl $((100 + 100 * k)) $((260 + 16 * k))
    shot
    [ "$(hash 50 40 410 120)" != "$fnd" ] && { found=1; break; }
  done
  [ $found = 1 ] && break
  for d in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$win" 252 520 sleep 0.1 mousedown 1 sleep 0.1 mousemove --window "$win" 424 520 \
      sleep 0.1 mouseup 1 sleep 0.4
    dbl 452 520
    shot
    [ "$(hash 50 40 410 120)" != "$fnd" ] && { found=1; break; }
  done
  [ $found = 1 ] && break
  # Deal New Board from the panel, then close it.
  key Escape
  panel_open || fail "Escape did not open the panel"
  click $((OX + 100)) $((OY + 120))
  sleep 1.5
  wait_stable 55 205 690 230 || fail "the new deal never settles"
done
[ $found = 1 ] || fail "no double click reached a foundation in eight deals"
alive

# ---- Exit from the panel ends the program with code 1 -------------------------------------------
key Escape
panel_open || fail "Escape did not open the panel"
read -r EW EH <<< "$(tga_size data/menu/exit.tga)"
click $((OX + 353 + EW / 2)) $((OY + 353 + EH / 2))
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Exit did not end the program"
wait "$pid"; rc=$?; pid=""
[ "$rc" -eq 1 ] || fail "exit code $rc after Exit, expected 1"

# ---- -G2: a 500 x 378 window showing the top-left of the frame ----------------------------------
start -G2
[ "$WW" = 500 ] && [ "$WH" = 378 ] || fail "-G2 client area ${WW}x${WH}, expected 500x378"
sleep 2
shot
# The panel's top strip shows the same pixels as in the first -G1 frame, unscaled.
strip="$((OX + 10)) $((OY + 10)) $((500 - OX - 10)) 40"
a="$(hash $strip)"
cp cur.png g2.png
kill -TERM "$pid"; wait "$pid"; pid=""
cp first.png cur.png; WX=$G1X; WY=$G1Y
[ "$(hash $strip)" = "$a" ] || fail "-G2 does not show the top-left of the frame unscaled"

# ---- -G0: full screen, the frame scaled up to the whole 1024 x 768 screen -------------------------
start -G0
[ "$WW" = 1024 ] && [ "$WH" = 768 ] || fail "-G0 window ${WW}x${WH}, expected the 1024x768 screen"
sleep 2
shot
convert cur.png -crop 1024x768+0+0 +repage -resize 800x600\! g0.png
convert first.png -crop "800x600+$G1X+$G1Y" +repage g1.png
err="$(compare -metric RMSE g0.png g1.png null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/')"
awk -v e="$err" 'BEGIN { exit !(e < 0.08) }' || fail "-G0 does not show the frame scaled to the screen (RMSE $err)"
kill -TERM "$pid"; wait "$pid"; rc=$?; pid=""
[ "$rc" -eq 1 ] || fail "-G0 exit code $rc, expected 1"
echo ok
