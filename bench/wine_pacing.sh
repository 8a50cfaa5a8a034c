#!/usr/bin/env bash
# The Windows program's CPU cost under Wine in three states: the options panel open, the table
# idle, minimised with the panel open; tavro.exe and its wineserver apart, in per cent of one core.
# Given a second exe (say an older build), both are measured in the same run and the ratios
# printed. Never a pass or fail on time: it prints figures.
#   bash bench/wine_pacing.sh SOURCE_DIR LINUX_BUILD NEW.exe [BASELINE.exe] [SECONDS]
set -u
SRC="$1"; LINUX="$2"; NEW="$3"; OLD="${4:-}"; SECS="${5:-10}"
source "$SRC/tests/scripts/xvfb.bash"
source "$SRC/tests/wine/wine.bash"
need Xvfb xdotool
fail() { echo "wine_pacing: $*" >&2; exit 1; }
wine_test_folder
mkdir prefix-home
wine_setup "$dir/prefix-home"
"$LINUX/tavro-mkdata" --out data >/dev/null 2>&1 || fail "tavro-mkdata failed"
start_xvfb 1024x768
tick="$(getconf CLK_TCK)"
# cpu PID: user plus system clock ticks of the process so far
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The prefix's wineserver: the one started with this WINEPREFIX.
server_pid() {
  for p in $(pgrep -x 'wineserver(64)?'); do
    tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}
# program_pid PID: the process named tavro.exe below PID
program_pid() {
  local p
  for p in $(pgrep -P "$1"); do
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = tavro.exe ] && { echo "$p"; return; }
    program_pid "$p"
  done
}
# measure: "PROGRAM% SERVER%" over SECS seconds
measure() {
  local a0 s0 a1 s1
  a0=$(cpu "$exe_pid"); s0=$(cpu "$srv")
  sleep "$SECS"
  a1=$(cpu "$exe_pid"); s1=$(cpu "$srv")
  awk -v a=$((a1 - a0)) -v s=$((s1 - s0)) -v t="$tick" -v n="$SECS" 'BEGIN { printf "%.0f %.0f", 100 * a / t / n, 100 * s / t / n }'
}
# run EXE: prints "panel% server% table% server% minimised% server%"
run() {
  cp "$1" tavro.exe
  wine_start tavro.exe -G1
  wait_window
  for _ in $(seq 50); do exe_pid="$(program_pid "$pid" | head -1)"; [ -n "$exe_pid" ] && break; sleep 0.1; done
  srv="$(server_pid)"
  [ -n "$exe_pid" ] && [ -n "$srv" ] || fail "cannot find tavro.exe or its wineserver"
  sleep 4  # start-up and the opening overlay's effect
  local panel table mini
  panel="$(measure)"
  xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key Escape; sleep 3
  table="$(measure)"
  xdotool key Escape; sleep 1
  xdotool windowminimize --sync "$win" 2>/dev/null; sleep 1
  mini="$(measure)"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
  wineserver -k 2>/dev/null; sleep 1; kill "$srv" 2>/dev/null
  echo "$panel $table $mini"
}
new="$(run "$NEW")"
printf '%-10s %22s %22s %22s\n' "" "panel open" "table idle" "minimised, panel open"
show() { read -r a b c d e f <<< "$2"; printf '%-10s %10s%% + %5s%% %10s%% + %5s%% %10s%% + %5s%%\n' "$1" "$a" "$b" "$c" "$d" "$e" "$f"; }
show "this" "$new"
if [ -n "$OLD" ]; then
  old="$(run "$OLD")"
  show "baseline" "$old"
  read -r a b c d e f <<< "$new"; read -r A B C D E F <<< "$old"
  awk -v a=$((a + b)) -v c=$((c + d)) -v e=$((e + f)) -v A=$((A + B)) -v C=$((C + D)) -v E=$((E + F)) 'BEGIN {
    printf "this/baseline (program + server): panel %.2f, table %.2f, minimised %.2f\n",
      (A ? a / A : 0), (C ? c / C : 0), (E ? e / E : 0) }'
fi
