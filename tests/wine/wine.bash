# Sourced by the Wine tests; brings tests/scripts/xvfb.bash and scripts/wine_prefix.bash along.
# `wine_args WIN_BUILD SOURCE_DIR LINUX_BUILD [TOOL...]` takes a test's arguments into WIN, SRC
# and LINUX and skips the test (77) while tavro.exe, the Linux build's tavro-mkdata or one of its
# TOOLs is not built (a TOOL ending in .exe is a Windows helper of WIN_BUILD, any other one a
# program of LINUX_BUILD). `wine_window_test` then readies a test of tavro.exe in a real window:
# Xvfb and xdotool needed, `wine_test_folder` and `wine_setup "$WIN"`.
# `wine_test_folder` makes the test's own folder and enters it; at exit the program, Wine's
# server and Xvfb are stopped and the folder removed. `wine_setup WIN_BUILD` prepares Wine: the
# prefix wine-prefix inside the Windows build folder (scripts/wine_prefix.bash), the ALSA
# driver (winepulse would find a sound server of the machine instead); and a private HOME here
# whose ~/.asoundrc sends ALSA's default device to the file sound.raw here, so what the program
# plays is captured and the machine's own sound settings are never read. `wine_start EXE ARGS...`
# runs a program in the background (pid in $pid, stderr in err.txt), stopped after $WINE_LIMIT
# seconds (default 300) whatever happens; `wait_window` then waits for its window titled "Tavro:"
# (in $win) and calls the test's `fail` when a message box shows or the program ends first.
# `alive` fails while a message box is up or once the program has ended. `finish WHAT` expects
# the program to end within 10 s with exit code 1. `desktop_test NAME` readies a test in a Wine
# virtual desktop (`desktop_game`): its tools, `wine_window_test`, and `fail` reporting as NAME.
# `frames [FILE]` counts the stereo frames captured in FILE (sound.raw); `loud FILE FROM TO WHAT`
# fails unless frames FROM to TO sound and do not repeat at the stream buffer's length (65536
# frames), as unrefilled buffers would.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb.bash"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine_prefix.bash"
wine_fixed_layout "$0" "$@"
wine_args() {
  WIN="$1"
  SRC="$2"
  LINUX="$3"
  shift 3
  [ -f "$WIN/tavro.exe" ] || { echo "tavro.exe not built"; exit 77; }
  local tool
  for tool in tavro-mkdata "$@"; do
    case "$tool" in
      *.exe) [ -f "$WIN/$tool" ] || { echo "$tool not built"; exit 77; } ;;
      *) [ -x "$LINUX/$tool" ] || { echo "$tool not built"; exit 77; } ;;
    esac
  done
}
desktop_test() {
  need import convert cc
  wine_window_test
  eval "fail() { window_fail $1 \"\$@\"; }"
}
wine_window_test() {
  need Xvfb xdotool
  wine_test_folder
  wine_setup "$WIN"
}
wine_test_folder() {
  test_folder
  trap wine_cleanup EXIT
}
wine_cleanup() {
  [ -n "$pid" ] && { kill -9 "$pid"; wait "$pid"; } 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$dir"
}
wine_setup() {
  need wine wineserver
  wine_prefix "$1/wine-prefix" "winepulse.drv=d" || { echo "cannot set up the Wine prefix $1/wine-prefix"; exit 1; }
  wine_home "$PWD/home"
  printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' "$PWD/sound.raw" > home/.asoundrc
  wineserver -k 2>/dev/null  # a server left from a run without a display would own the desktop
}
# tavro.exe -G1 started in a 1024 x 768 Wine virtual desktop (which has a title bar, a system
# menu and a window manager's minimise), with lag_correlation built for the sound checks; sets
# PW PH (the first panel's size) and OX OY (its place in the frame) and waits for the window.
# Settings for the program go before the call: `TAVRO_PRESENT_LOG=log desktop_game`.
desktop_game() {
  cc -O2 -o lag_correlation "$SRC/tests/wine/lag_correlation.c" -lm || fail "cannot build lag_correlation"
  default_data "$LINUX" || fail "tavro-mkdata failed"
  cp "$WIN/tavro.exe" .
  read -r PW PH <<< "$(tga_size data/menu/mainmenu.tga)"
  OX=$((400 - PW / 2)); OY=$((300 - PH / 2))
  start_xvfb 1024x768
  wine_start explorer /desktop=tavro,1024x768 tavro.exe -G1
  wait_window
  xdotool windowfocus --sync "$win" 2>/dev/null || true
}
frames() { echo $(( $(stat -c %s "${1:-sound.raw}" 2>/dev/null || echo 0) / 4 )); }
loud() {
  local corr rms
  read -r corr rms <<< "$(./lag_correlation "$1" "$2" "$3" 65536)" || fail "$4: the output cannot be read ($2 to $3)"
  echo "$4: correlation at the stream buffer's length $corr, rms $rms"
  awk -v r="$rms" 'BEGIN { exit !(r > 150) }' || fail "$4: silence (rms $rms)"
  awk -v c="$corr" 'BEGIN { exit !(c < 0.6) }' || fail "$4: the sound repeats stale buffers (correlation $corr)"
}
wine_start() {
  timeout -k 5 "${WINE_LIMIT:-300}" wine "$@" 2> err.txt &
  pid=$!
}
# The message box every text of the program goes to (captioned "..."), when one is up.
message_box() { xdotool search --name '^\.\.\.$' 2>/dev/null | head -1; }
# Waits up to 60 s for a message box, into $box; `fail WHY` when none comes or the program
# ends first.
wait_message_box() {
  box=""
  for _ in $(seq 600); do
    box="$(message_box)"
    [ -n "$box" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "tavro.exe ended before its box: $1"
    sleep 0.1
  done
  fail "no box: $1"
}
wait_window() {
  win=""
  for _ in $(seq 600); do
    win="$(tavro_window)"
    [ -n "$win" ] && return 0
    [ -n "$(message_box)" ] && fail "a message box instead of the game"
    kill -0 "$pid" 2>/dev/null || fail "tavro.exe ended before its window appeared"
    sleep 0.1
  done
  fail "no window titled Tavro:"
}
alive() {
  [ -n "$(message_box)" ] && fail "a message box is up"
  kill -0 "$pid" 2>/dev/null || fail "tavro.exe ended early"
}
finish() {
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$1 did not end the program"
  wait "$pid"; local rc=$?; pid=""
  [ "$rc" -eq 1 ] || fail "exit code $rc after $1, expected 1"
}
# Alt+F4 to the window: the system's close request.
alt_f4() {
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool keydown alt keydown F4 sleep 0.2 keyup F4 keyup alt
}
