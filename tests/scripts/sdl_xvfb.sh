#!/usr/bin/env bash
# The real SDL window under Xvfb: a window titled "Tavro:" appears, named for its desktop entry
# (WM_CLASS), with the program's icon (_NET_WM_ICON, the pixels of icons/tavro64.png) and a
# smallest size of half the frame; it shows the frame, and a quit request ends the program with
# code 1.
set -u
BUILD="$1"
# Skipped (77) only while the program does not link or no X server tools are installed.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
built "$BUILD" tavro
need Xvfb xdotool import convert xprop
content_folder "$BUILD"
start_xvfb
fail() { echo "$*"; cat err.txt 2>/dev/null; exit 1; }
TAVRO="$BUILD/tavro"
start -G1
[ "$WW" = 800 ] && [ "$WH" = 600 ] || fail "client area ${WW}x${WH}, expected 800x600"
# What a dock or Alt+Tab reads: the class is the desktop entry's name, the icon is the game's own.
id="$(sed -n 's/^set(TAVRO_APP_ID "\(.*\)")$/\1/p' "$2/packaging/install.cmake")"
[ -n "$id" ] || fail "no TAVRO_APP_ID in packaging/install.cmake"
class="$(xprop -id "$win" WM_CLASS)"
[ "$class" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] || fail "the window's class is not $id: $class"
# (A build without tavro-mkdata has neither the icon art nor the window icon.)
if [ -f data/icons/tavro64.png ]; then
  icon="$(xprop -id "$win" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //; s/, /\n/g')"
  art="$(convert data/icons/tavro64.png -depth 8 RGBA:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }')"
  [ "$icon" = "$(printf '64\n64\n%s' "$art")" ] ||
    fail "the window's icon is not the 64 px icon art: $(head -c 80 <<< "$icon" | tr '\n' ' ')"
fi
hints="$(xprop -id "$win" WM_NORMAL_HINTS)"
grep -q 'program specified minimum size: 400 by 300$' <<< "$hints" || fail "no smallest size of 400 x 300: $hints"
# The first frames need the data loaded; on a busy machine that can take a while.
lit=0
for _ in $(seq 30); do
  sleep 0.5
  alive
  import -window root shot.png
  lit="$(convert shot.png -crop "800x600+$WX+$WY" -format '%[fx:mean]' info:)"
  awk -v m="$lit" 'BEGIN { exit !(m > 0.01) }' && break
done
awk -v m="$lit" 'BEGIN { exit !(m > 0.01) }' || { echo "window shows nothing (mean $lit)"; exit 1; }
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"; rc=$?
pid=""
[ "$rc" -eq 1 ] || { echo "exit code $rc, expected 1"; cat err.txt; exit 1; }
echo ok
