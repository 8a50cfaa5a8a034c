#!/usr/bin/env bash
# The Windows program's CPU cost under Wine in four states: the options panel open, minimised
# with the panel open, the table idle, minimised at the table; tavro.exe, its wineserver and the
# virtual desktop's explorer apart, in per cent of one core. The game runs in a Wine virtual
# desktop: with no window manager on Xvfb a minimise request is never carried out, so the
# system menu's Minimize (Alt+Space, n) does it, and the restore button of the iconic window
# undoes it. Prints the minimised / shown ratios of each exe, and given a second exe (say an
# older build), measures both in the same run and prints the ratios between them. Never a pass
# or fail on time: it prints figures.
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
# ours NAME: the process called NAME started with this WINEPREFIX
ours() {
  for p in $(pgrep -x "$1"); do
    tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}
# measure: "PROGRAM% SERVER% DESKTOP%" over SECS seconds
measure() {
  local a0 s0 e0 a1 s1 e1
  a0=$(cpu "$exe_pid"); s0=$(cpu "$srv"); e0=$(cpu "$desk")
  sleep "$SECS"
  a1=$(cpu "$exe_pid"); s1=$(cpu "$srv"); e1=$(cpu "$desk")
  awk -v a=$((a1 - a0)) -v s=$((s1 - s0)) -v e=$((e1 - e0)) -v t="$tick" -v n="$SECS" \
    'BEGIN { printf "%.1f %.1f %.1f", 100 * a / t / n, 100 * s / t / n, 100 * e / t / n }'
}
# The system menu's Minimize; the iconic window's restore button (bottom left of the desktop).
minimise() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key alt+space sleep 0.7 key n; sleep 2; }
restore() { xdotool mousemove 50 756 click --repeat 2 --delay 100 1; sleep 1; xdotool windowfocus --sync "$win" 2>/dev/null; sleep 1; }
# shown_since MARK: presents log bytes after MARK that sent pixels or asked for a present
shown_since() { tail -c +$(($1 + 1)) presents.txt 2>/dev/null | tr -cd 'BP' | wc -c; }
# run EXE: prints "panel(3) minimised-panel(3) table(3) minimised-table(3)"
run() {
  cp "$1" tavro.exe
  rm -f presents.txt
  TAVRO_PRESENT_LOG=presents.txt wine_start explorer /desktop=tavro,1024x768 tavro.exe -G1
  wait_window
  for _ in $(seq 50); do exe_pid="$(ours tavro.exe)"; [ -n "$exe_pid" ] && break; sleep 0.1; done
  srv="$(ours wineserver)"; [ -n "$srv" ] || srv="$(ours wineserver64)"
  desk="$(ours explorer.exe)"
  [ -n "$exe_pid" ] && [ -n "$srv" ] && [ -n "$desk" ] || fail "cannot find tavro.exe, its wineserver or the desktop"
  sleep 4  # start-up and the opening overlay's effect
  local panel mpanel table mtable mark
  panel="$(measure)"
  minimise
  mark=$(stat -c %s presents.txt 2>/dev/null || echo 0)
  mpanel="$(measure)"
  # An exe with the presents log shows whether the minimise took; an older one writes none.
  [ -f presents.txt ] && [ "$(shown_since "$mark")" -gt 0 ] && echo "wine_pacing: $1 was not minimised" >&2
  restore
  xdotool key Escape; sleep 3
  table="$(measure)"
  minimise
  mark=$(stat -c %s presents.txt 2>/dev/null || echo 0)
  mtable="$(measure)"
  [ -f presents.txt ] && [ "$(shown_since "$mark")" -gt 0 ] && echo "wine_pacing: $1 was not minimised" >&2
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
  wineserver -k 2>/dev/null; sleep 1; kill "$srv" 2>/dev/null
  echo "$panel $mpanel $table $mtable"
}
printf '%-9s %21s %21s %21s %21s\n' "" "panel open" "minimised, panel" "table idle" "minimised, table"
printf '%-9s %21s %21s %21s %21s\n' "" "exe+server+desk" "exe+server+desk" "exe+server+desk" "exe+server+desk"
show() {
  read -r -a v <<< "$2"
  printf '%-9s' "$1"
  for i in 0 3 6 9; do printf ' %6s+%6s+%6s ' "${v[i]}" "${v[i + 1]}" "${v[i + 2]}"; done
  echo
}
# sums FIGURES: exe + server of each state
sums() { awk '{ printf "%.1f %.1f %.1f %.1f", $1 + $2, $4 + $5, $7 + $8, $10 + $11 }' <<< "$1"; }
new="$(run "$NEW")"
show "this" "$new"
[ -n "$OLD" ] && { old="$(run "$OLD")"; show "baseline" "$old"; }
echo "(exe + server) minimised / shown:"
ratios() { read -r p mp t mt <<< "$(sums "$2")"; awk -v p="$p" -v mp="$mp" -v t="$t" -v mt="$mt" -v w="$1" \
  'BEGIN { printf "  %-9s panel %.2f, table %.2f\n", w, (p ? mp / p : 0), (t ? mt / t : 0) }'; }
ratios this "$new"
if [ -n "$OLD" ]; then
  ratios baseline "$old"
  read -r a b c d <<< "$(sums "$new")"; read -r A B C D <<< "$(sums "$old")"
  awk -v a="$a" -v b="$b" -v c="$c" -v d="$d" -v A="$A" -v B="$B" -v C="$C" -v D="$D" 'BEGIN {
    printf "this/baseline (exe + server): panel %.2f, minimised panel %.2f, table %.2f, minimised table %.2f\n",
      (A ? a / A : 0), (B ? b / B : 0), (C ? c / C : 0), (D ? d / D : 0) }'
fi
