#!/usr/bin/env bash
# The real SDL window under Xvfb: a window titled "Tavro:" appears, shows the frame, and a quit
# request ends the program with code 1.
set -u
BUILD="$1"
# Skipped (77) only while the program does not link or no X server tools are installed.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
built "$BUILD" tavro
need Xvfb xdotool import convert
content_folder "$BUILD"
start_xvfb
fail() { echo "$*"; cat err.txt 2>/dev/null; exit 1; }
TAVRO="$BUILD/tavro"
start -G1
[ "$WW" = 800 ] && [ "$WH" = 600 ] || fail "client area ${WW}x${WH}, expected 800x600"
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
