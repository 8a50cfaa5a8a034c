# Sourced by the Wine window tests (after tests/scripts/xvfb.bash), in the test's own folder.
# `wine_setup WIN_BUILD` prepares Wine: the prefix wine-prefix inside the Windows build folder
# (made once, one set-up at a time), no debug output, no install dialogs, no crash dialog, the
# ALSA driver; and a private HOME whose ~/.asoundrc sends ALSA's default device to the file
# sound.raw here, so what the program plays is captured and the machine's own sound settings
# are never read. `wine_start EXE ARGS...` runs a program in the background (pid in $pid,
# stderr in err.txt), stopped after $WINE_LIMIT seconds (default 300) whatever happens.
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
}
wine_start() {
  timeout -k 5 "${WINE_LIMIT:-300}" wine "$@" 2> err.txt &
  pid=$!
}
# The message box every text of the program goes to (captioned "..."), when one is up.
message_box() { xdotool search --name '^\.\.\.$' 2>/dev/null | head -1; }
