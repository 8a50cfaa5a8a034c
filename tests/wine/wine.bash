# Sourced by the Wine window tests after tests/scripts/xvfb.bash. `wine_test_folder` makes the
# test's own folder and enters it; at exit the program, Wine's server and Xvfb are stopped and
# the folder removed. `wine_setup WIN_BUILD` prepares Wine: the prefix wine-prefix inside the Windows build folder
# (made once, one set-up at a time), no debug output, no install dialogs, no crash dialog, the
# ALSA driver; and a private HOME whose ~/.asoundrc sends ALSA's default device to the file
# sound.raw here, so what the program plays is captured and the machine's own sound settings
# are never read. `wine_start EXE ARGS...` runs a program in the background (pid in $pid,
# stderr in err.txt), stopped after $WINE_LIMIT seconds (default 300) whatever happens;
# `wait_window` then waits for its window titled "Tavro:" (in $win) and calls the test's `fail`
# when a message box shows or the program ends first. `finish WHAT` expects the program to end
# within 10 s with exit code 1.
wine_test_folder() {
  dir="$(mktemp -d)"
  xpid=""
  pid=""
  trap wine_cleanup EXIT
  cd "$dir"
}
wine_cleanup() {
  [ -n "$pid" ] && { kill -9 "$pid"; wait "$pid"; } 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$dir"
}
wine_setup() {
  need wine wineserver
  export WINEPREFIX="$1/wine-prefix" WINEARCH=win64 WINEDEBUG=-all
  # mscoree and mshtml would offer to install Mono and Gecko; winepulse would find a sound server
  # of the machine instead of ALSA.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winepulse.drv=d"
  mkdir -p home
  export HOME="$PWD/home"
  printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' "$PWD/sound.raw" > home/.asoundrc
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.tavro-ready" ]; then
      rm -rf "$WINEPREFIX"
      timeout 300 wineboot -i >/dev/null 2>&1 || true
      timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
        { echo "cannot set up the Wine prefix $WINEPREFIX"; exit 1; }
      timeout 120 wineserver -w
      touch "$WINEPREFIX/.tavro-ready"
    fi
  ) 9>"$WINEPREFIX.lock" || exit 1
  wineserver -k 2>/dev/null  # a server left from a run without a display would own the desktop
}
wine_start() {
  timeout -k 5 "${WINE_LIMIT:-300}" wine "$@" 2> err.txt &
  pid=$!
}
# The message box every text of the program goes to (captioned "..."), when one is up.
message_box() { xdotool search --name '^\.\.\.$' 2>/dev/null | head -1; }
wait_window() {
  win=""
  for _ in $(seq 600); do
    win="$(xdotool search --name '^Tavro:$' 2>/dev/null | head -1)"
    [ -n "$win" ] && return 0
    [ -n "$(message_box)" ] && fail "a message box instead of the game"
    kill -0 "$pid" 2>/dev/null || fail "tavro.exe ended before its window appeared"
    sleep 0.1
  done
  fail "no window titled Tavro:"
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
