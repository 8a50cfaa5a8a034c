#!/usr/bin/env bash
# Measures what Tavro's SDL window costs under Xvfb beside a Debian patience game (aisleriot):
# % of one core idle in play, dragging a card, with the options panel open, full screen (-G0)
# against the window (-G1), and the game's peak memory; prints the ratios the goals ask for.
#   bash scripts/cpu_in_play.sh [BUILD_DIR] [SECONDS_PER_PHASE] [WINDOWS_BUILD_DIR] [BASELINE_EXE]
# With a Windows build folder, tavro.exe runs the same phases under Wine (its process plus
# wineserver); given a second exe (say an older build), its Wine phases run in the same run and
# the ratios between the two are printed. Needs Xvfb, xdotool and aisleriot (scripts/setup.sh installs them). The figures
# are measured, never asserted: a loaded machine moves them.
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
SECS="${2:-10}"
WINBUILD="${3:-}"
BASEEXE="${4:-}"
[ -n "$WINBUILD" ] && WINBUILD="$(cd "$WINBUILD" && pwd)"
for t in Xvfb xdotool; do command -v "$t" >/dev/null || { echo "$t missing"; exit 77; }; done
[ -x "$BUILD/tavro" ] && [ -x "$BUILD/tavro-mkdata" ] || { echo "tavro not built in $BUILD"; exit 77; }
SOL="$(command -v sol || true)"
[ -x /usr/games/sol ] && SOL=/usr/games/sol

dir="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
"$BUILD/tavro-mkdata" --out data >/dev/null 2>&1 || { echo "tavro-mkdata failed"; exit 1; }
HZ="$(getconf CLK_TCK)"

start_x() {  # start_x WIDTHxHEIGHT: a fresh Xvfb, DISPLAY exported, its pid in xpid
  exec 3> display.txt
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xpid=$!
  pids+=("$xpid")
  for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
  exec 3>&-
  export DISPLAY=":$(tr -d '\n' < display.txt)"
}
stop_x() { kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; }
# ticks PID...: CPU ticks (user + system) of the processes together
ticks() {
  local t=0 p v
  for p in "$@"; do
    v="$(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null)"
    t=$((t + ${v:-0}))
  done
  echo "$t"
}
# measure PID [ACTION]: % of one core PID (and Xvfb) used over SECS seconds while ACTION runs
measure() {
  local pid="$1" action="${2:-}" a x b y
  a="$(ticks $pid)"; x="$(ticks "$xpid")"
  if [ -n "$action" ]; then "$action" "$SECS"; else sleep "$SECS"; fi
  b="$(ticks $pid)"; y="$(ticks "$xpid")"
  awk -v d="$((b - a))" -v e="$((y - x))" -v hz="$HZ" -v s="$SECS" \
    'BEGIN { printf "%.1f %.1f\n", 100 * d / hz / s, 100 * e / hz / s }'
}
window_of() {  # window_of NAME: waits for the window and sets win, WX WY WW WH
  win=""
  for _ in $(seq 300); do
    win="$(xdotool search --name "$1" 2>/dev/null | head -1)"
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$win")"
  WX=$X; WY=$Y; WW=$WIDTH; WH=$HEIGHT
}
click() { xdotool mousemove "$1" "$2" click "${3:-1}" >/dev/null 2>&1; sleep 0.4; }
# shot NAME: with SHOTS set, the screen into $SHOTS/NAME.png
shot() { [ -n "${SHOTS:-}" ] && command -v import >/dev/null && import -window root "$SHOTS/$1.png" 2>/dev/null; return 0; }
# drag SECONDS: holds the left button at (DX, DY) and sweeps the pointer 30 times a second
drag() {
  xdotool mousemove "$DX" "$DY" mousedown 1 >/dev/null 2>&1
  local end=$((SECONDS + $1)) i=0 x y
  while [ $SECONDS -lt $end ]; do
    i=$((i + 1))
    x=$((DX + (i * 7) % 240 - 120)); y=$((DY + (i * 3) % 120 - 60))
    xdotool mousemove "$((x < 0 ? 0 : x))" "$((y < 0 ? 0 : y))" >/dev/null 2>&1
    sleep 0.033
  done
  xdotool mouseup 1 >/dev/null 2>&1
}
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# Tavro in a window (-G1, 800 x 600 on a 1024 x 768 screen), or full screen (-G0) on SCREEN.
play_tavro() {  # play_tavro MODE SCREEN: starts the game (and the first panel); tpid, WX WY set
  start_x "$2"
  if [ -n "${EXE:-}" ]; then
    wine "$EXE" "$1" 2>/dev/null &
  else
    SDL_AUDIODRIVER=dummy "$BUILD/tavro" "$1" 2>/dev/null &
  fi
  lpid=$!
  pids+=("$lpid")
  window_of '^Tavro:$' || { echo "no Tavro window"; exit 1; }
  # The process that owns the window (under Wine: tavro.exe, not the launcher) and Wine's server.
  tpid="$(xdotool getwindowpid "$win" 2>/dev/null || echo "$lpid")"
  [ -n "${EXE:-}" ] && tpid="$tpid $(our_wineserver)"
  xdotool windowfocus "$win" 2>/dev/null
  sleep 3
}
# The wineserver of this script's Wine prefix (found by its environment), none when not running.
our_wineserver() {
  local p
  for p in $(pgrep wineserver); do
    { tr '\0' '\n' < "/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}
stop_tavro() {
  kill "$lpid" 2>/dev/null
  for p in $tpid; do [ "$p" != "$lpid" ] && [ -z "${EXE:-}" ] && kill "$p" 2>/dev/null; done
  [ -n "${EXE:-}" ] && wineserver -k 2>/dev/null
  wait "$lpid" 2>/dev/null
}
to_solitaire() {  # from the first panel: close it, open the game's panel, choose Solitaire
  local sx=$((WW * 1000 / 800)) sy=$((WH * 1000 / 600)) s
  s=$((sx < sy ? sx : sy))
  local ox=$((WX + (WW - 800 * s / 1000) / 2)) oy=$((WY + (WH - 600 * s / 1000) / 2))
  fx() { echo $((ox + $1 * s / 1000)); }
  fy() { echo $((oy + $1 * s / 1000)); }
  click "$(fx 600)" "$(fy 300)" 3
  sleep 1
  click "$(fx 400)" "$(fy 300)" 3
  click "$(fx 220)" "$(fy 460)"  # Solitaire: its panel opens after the switch
  sleep 2
  click "$(fx 600)" "$(fy 300)" 3
  sleep 3
  DX="$(fx 700)"; DY="$(fy 356)"  # the last card of the seventh column
  PX="$(fx 400)"; PY="$(fy 300)"
}

echo "Measuring $SECS s per phase (% of one core: game (under Wine with wineserver), Xvfb)"
play_tavro -G1 1024x768
shot g1_panel
read -r panel panelX <<< "$(measure "$tpid")"
to_solitaire
shot g1_solitaire
read -r idle idleX <<< "$(measure "$tpid")"
read -r dragc dragX <<< "$(measure "$tpid" drag)"
sleep 1
click "$PX" "$PY" 3  # the Solitaire panel
sleep 1
shot g1_solitaire_panel
read -r spanel spanelX <<< "$(measure "$tpid")"
mem="$(peak_kb "$tpid")"
stop_tavro
stop_x

play_tavro -G0 1440x1080
to_solitaire
shot g0_solitaire
read -r full fullX <<< "$(measure "$tpid")"
stop_tavro
stop_x

# The same phases for tavro.exe under Wine, when a Windows build was given.
# wine_phases EXE: prints "idle idleX drag dragX panel panelX full fullX"
wine_phases() {
  EXE="$1"
  local r_i r_ix r_d r_dx r_p r_px r_f r_fx  # not p: stop_tavro loops with it
  play_tavro -G1 1024x768
  to_solitaire
  shot wine_g1_solitaire
  read -r r_i r_ix <<< "$(measure "$tpid")"
  read -r r_d r_dx <<< "$(measure "$tpid" drag)"
  sleep 1
  click "$PX" "$PY" 3
  sleep 1
  read -r r_p r_px <<< "$(measure "$tpid")"
  stop_tavro
  stop_x
  play_tavro -G0 1440x1080
  to_solitaire
  shot wine_g0_solitaire
  read -r r_f r_fx <<< "$(measure "$tpid")"
  stop_tavro
  stop_x
  EXE=""
  echo "$r_i $r_ix $r_d $r_dx $r_p $r_px $r_f $r_fx"
}
widle=""; bidle=""
if [ -n "$WINBUILD" ] && [ -f "$WINBUILD/tavro.exe" ] && command -v wine >/dev/null; then
  export WINEPREFIX="$dir/wine-prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winepulse.drv=d"
  # A private HOME whose ALSA default device writes to nothing, so the game has a sound device.
  mkdir -p "$dir/home"
  export HOME="$dir/home"
  printf 'pcm.!default { type file; slave.pcm "null"; file "/dev/null"; format "raw" }\n' > "$HOME/.asoundrc"
  timeout 300 wineboot -i >/dev/null 2>&1
  timeout 120 wineserver -w
  read -r widle widleX wdrag wdragX wpanel wpanelX wfull wfullX <<< "$(wine_phases "$WINBUILD/tavro.exe")"
  if [ -n "$BASEEXE" ] && [ -f "$BASEEXE" ]; then
    cp "$BASEEXE" "$dir/baseline.exe"
    read -r bidle bidleX bdrag bdragX bpanel bpanelX bfull bfullX <<< "$(wine_phases "$dir/baseline.exe")"
  fi
fi

sidle=""; sdrag=""
if [ -n "$SOL" ]; then
  start_x 1024x768
  "$SOL" --variation klondike >/dev/null 2>&1 &
  spid=$!
  pids+=("$spid")
  if window_of 'Klondike|Solitaire|AisleRiot'; then
    sleep 4
    shot aisleriot
    read -r sidle sidleX <<< "$(measure "$spid")"
    DX=$((WX + WW * 11 / 100)); DY=$((WY + WH * 45 / 100))  # the first column's card
    read -r sdrag sdragX <<< "$(measure "$spid" drag)"
  fi
  kill "$spid"; wait "$spid" 2>/dev/null
  stop_x
fi

printf '%-34s %8s %8s\n' "phase" "game %" "Xvfb %"
printf '%-34s %8s %8s\n' "Tavro -G1 first panel" "$panel" "$panelX" "Tavro -G1 Solitaire idle" "$idle" "$idleX" \
  "Tavro -G1 Solitaire drag" "$dragc" "$dragX" "Tavro -G1 Solitaire panel open" "$spanel" "$spanelX" \
  "Tavro -G0 1440x1080 Solitaire idle" "$full" "$fullX"
[ -n "$widle" ] && printf '%-34s %8s %8s\n' "tavro.exe -G1 Solitaire idle" "$widle" "$widleX" \
  "tavro.exe -G1 Solitaire drag" "$wdrag" "$wdragX" "tavro.exe -G1 panel open" "$wpanel" "$wpanelX" \
  "tavro.exe -G0 1440x1080 idle" "$wfull" "$wfullX"
[ -n "$bidle" ] && printf '%-34s %8s %8s\n' "baseline exe -G1 Solitaire idle" "$bidle" "$bidleX" \
  "baseline exe -G1 Solitaire drag" "$bdrag" "$bdragX" "baseline exe -G1 panel open" "$bpanel" "$bpanelX" \
  "baseline exe -G0 1440x1080 idle" "$bfull" "$bfullX"
[ -n "$sidle" ] && printf '%-34s %8s %8s\n' "aisleriot idle" "$sidle" "$sidleX" "aisleriot drag" "$sdrag" "$sdragX"
echo
awk -v i="$idle" -v d="$dragc" -v p="$spanel" -v f="$full" -v m="$mem" -v sd="${sdrag:-}" \
  -v wi="$widle" -v wd="${wdrag:-}" -v wp="${wpanel:-}" -v wf="${wfull:-}" \
  -v bi="$bidle" -v bd="${bdrag:-}" -v bp="${bpanel:-}" -v bf="${bfull:-}" 'BEGIN {
  verdict[0] = "MISSED"; verdict[1] = "met"
  printf "idle in play          %5.1f %%   goal < 3 %%      %s\n", i, verdict[(i < 3) ? 1 : 0]
  if (sd != "") {
    r = 0; if (sd > 0) r = d / sd
    ok = 0; if (sd > 0 && r <= 1.5) ok = 1
    printf "drag / aisleriot drag %5.2f x   goal <= 1.5 x    %s\n", r, verdict[ok]
  }
  q = 0; if (i > 0) q = p / i
  printf "panel / idle          %5.2f x   goal <= 1 x      %s\n", q, verdict[(p <= i) ? 1 : 0]
  q = 0; if (i > 0) q = f / i
  printf "-G0 / -G1 idle        %5.2f x   goal <= 2 x      %s\n", q, verdict[(f <= 2 * i) ? 1 : 0]
  printf "peak memory           %5.1f MB  goal < 40 MB     %s\n", m / 1024, verdict[(m < 40 * 1024) ? 1 : 0]
  if (wi != "") {
    printf "tavro.exe: idle %.1f %% (goal < 3 %%) %s", wi, verdict[(wi < 3) ? 1 : 0]
    r = 0; if (sd > 0) r = wd / sd
    printf "; drag %.2f x aisleriot drag %s", r, verdict[(sd > 0 && r <= 1.5) ? 1 : 0]
    q = 0; if (wi > 0) q = wp / wi
    printf "; panel %.2f x idle %s", q, verdict[(wp <= wi) ? 1 : 0]
    q = 0; if (wi > 0) q = wf / wi
    printf "; -G0 %.2f x -G1 %s\n", q, verdict[(wf <= 2 * wi) ? 1 : 0]
  }
  if (bi != "") {
    printf "baseline exe: idle %.1f %%", bi
    r = 0; if (sd > 0) r = bd / sd
    q = 0; if (bi > 0) q = bp / bi
    printf "; drag %.2f x aisleriot drag; panel %.2f x idle\n", r, q
    printf "tavro.exe / baseline exe: idle %.2f, drag %.2f, panel %.2f, -G0 %.2f\n", (bi > 0 ? wi / bi : 0),
      (bd > 0 ? wd / bd : 0), (bp > 0 ? wp / bp : 0), (bf > 0 ? wf / bf : 0)
  }
}'
