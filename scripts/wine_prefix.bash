# Sourced by scripts/wine_test.sh and tests/wine/wine.bash: the private Wine prefix the tests run in.
# `wine_home DIR` points HOME and the XDG folders into DIR (made when missing). Wine links a
# prefix's Desktop, Documents and the like into the HOME it is made with, and writes its menu
# entries and caches below HOME, so a test never touches the machine's own HOME.
# `wine_prefix PREFIX [OVERRIDES]` exports Wine's settings for PREFIX (64-bit, no debug output,
# no offer to install Mono or Gecko, then the DLL OVERRIDES given) and makes the prefix on first
# use, one set-up at a time, with Wine's crash dialog off and its HOME in PREFIX/home; fails when
# it cannot be made.
# `wine_fixed_layout SCRIPT [ARGS...]`, called before anything else, runs SCRIPT anew with
# address-space randomisation off (setarch -R; every process Wine starts inherits it) where
# the system allows it. Debian's wine64 has no preloader to reserve the addresses Wine needs
# before the kernel lays a process out, so a randomly placed heap now and then covers the
# shared user data page at 0x7ffe0000 and the new process dies at start ("failed to map the
# shared user data"): about one Wine process start in a few thousand, which fails a death
# test's parent in CreateProcess or a program that never starts.
wine_fixed_layout() {
  local p
  [ -z "${TAVRO_WINE_LAYOUT:-}" ] || return 0  # once only, whatever the system did
  export TAVRO_WINE_LAYOUT=fixed
  p="$(cat /proc/self/personality 2>/dev/null)" || return 0
  (( 0x$p & 0x0040000 )) && return 0  # ADDR_NO_RANDOMIZE already
  if ! setarch "$(uname -m)" -R true 2>/dev/null; then
    TAVRO_WINE_LAYOUT=random
    echo "note: address-space randomisation cannot be turned off here; Wine may now and then fail to start a process" >&2
    return 0
  fi
  exec setarch "$(uname -m)" -R bash "$@"
}
wine_home() {
  export HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share" XDG_CACHE_HOME="$1/.cache" \
    XDG_STATE_HOME="$1/.local/state"
  mkdir -p "$1/Desktop" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
}
wine_prefix() {
  export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=${2:+;$2}"
  mkdir -p "$(dirname "$1")"
  (
    flock 9
    if [ ! -f "$1/.tavro-ready" ]; then
      rm -rf "$1"
      wine_home "$1/home"
      timeout 300 wineboot -i >/dev/null 2>&1 || true
      timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
        exit 1
      timeout 120 wineserver -w
      touch "$1/.tavro-ready"
    fi
  ) 9>"$1.lock"
}
