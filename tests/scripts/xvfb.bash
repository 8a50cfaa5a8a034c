# Sourced by the window tests. `need TOOL...` skips the test (77) when a tool is missing on a
# developer's machine and fails it under CI, where the set-up installs them all. `test_folder`
# makes the test's own folder ($dir) and enters it; at exit the program ($pid) and Xvfb ($xpid)
# are stopped and the folder removed. `default_data BUILD [FOLDER]` puts the default content into data/.
# `built BUILD PROGRAM...` skips the test (77) while a PROGRAM is not built in BUILD (the build
# says why); `content_folder BUILD` is `test_folder` with the default content in data/ (an empty
# data/ where BUILD has no tavro-mkdata; a data step that fails fails the test). `start_xvfb` starts Xvfb on a free display, exports
# DISPLAY and sets xpid. `first_output TENTHS COMMAND...` prints what COMMAND prints once it
# prints anything, trying every 0.1 s, TENTHS times at most (nothing when it never does). The rest drives the program's
# window as a person would: `start ARGS` runs $TAVRO and waits for its window (pid, win and its
# geometry WX WY WW WH), `shot` takes the screen into cur.png and the region helpers read the
# window at screen position ($WX, $WY). Each script defines `fail MESSAGE`.
built() {
  local build="$1" p
  shift
  for p in "$@"; do [ -x "$build/$p" ] || { echo "$p not built"; exit 77; }; done
}
need() {
  for t in "$@"; do
    command -v "$t" >/dev/null && continue
    echo "$t missing"
    [ -n "${CI:-}" ] && exit 1
    exit 77
  done
}
test_folder() {
  dir="$(mktemp -d)"
  xpid=""
  pid=""
  trap test_cleanup EXIT
  cd "$dir"
}
test_cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$dir"
}
# default_data BUILD [FOLDER]: the whole default content in FOLDER (data by default): a copy of
# the folder the test run made once (TAVRO_DEFAULT_DATA), else made here by BUILD's tavro-mkdata.
# False when neither works.
default_data() {
  local out="${2:-data}"
  if [ -n "${TAVRO_DEFAULT_DATA:-}" ] && [ -d "$TAVRO_DEFAULT_DATA" ]; then
    rm -rf "$out" && cp -R "$TAVRO_DEFAULT_DATA" "$out"
  else
    "$1/tavro-mkdata" --out "$out" >/dev/null 2>&1
  fi
}
content_folder() {
  test_folder
  if [ -x "$1/tavro-mkdata" ] || [ -d "${TAVRO_DEFAULT_DATA:-/nonexistent}" ]; then
    default_data "$1" || { echo "tavro-mkdata failed"; exit 1; }
  else
    mkdir -p data
  fi
}
first_output() {
  local tries="$1" out=""
  shift
  for _ in $(seq "$tries"); do
    out="$("$@")"
    [ -n "$out" ] && break
    sleep 0.1
  done
  printf '%s' "$out"
}
start_xvfb() {  # start_xvfb [WIDTHxHEIGHT], 1024x768 by default
  exec 3> display.txt
  # -noreset: the server keeps its state (the pointer position) between short-lived clients
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 200); do [ -s display.txt ] && break; sleep 0.1; done
  exec 3>&-
  if [ ! -s display.txt ]; then
    echo "Xvfb did not start"
    [ -n "${CI:-}" ] && exit 1
    exit 77
  fi
  export DISPLAY=":$(tr -d '\n' < display.txt)"
}

window_fail() {  # window_fail TEST MESSAGE...: reports, keeps the last shot, fails the test
  local name="$1"; shift
  echo "FAIL: $*"
  [ -f err.txt ] && tail -5 err.txt
  cp -f cur.png "${TAVRO_SHOTS:-/tmp}/${name}_fail.png" 2>/dev/null
  exit 1
}
# Width and height of a TGA file.
tga_size() { od -An -tu2 -j12 -N4 "$1" | awk '{print $1, $2}'; }

WX=0; WY=0; WW=0; WH=0; win=""
# The id of the program's window, titled "Tavro:"; empty while there is none.
tavro_window() { xdotool search --name '^Tavro:$' 2>/dev/null | head -1; }
start() {
  SDL_AUDIODRIVER=dummy "$TAVRO" "$@" 2> err.txt &
  pid=$!
  win="$(first_output 300 tavro_window)"
  [ -n "$win" ] || fail "no window titled Tavro:"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$win")"
  WX=$X; WY=$Y; WW=$WIDTH; WH=$HEIGHT
}
shot() { import -window root cur.png 2>/dev/null || fail "screenshot failed"; }
# hash X Y W H of the last shot, in window coordinates
hash() { convert cur.png -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage -format '%#' info:; }
spread() { convert cur.png -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage -colorspace gray -format '%[fx:standard_deviation]' info:; }
# wait_change X Y W H HASH [seconds]: until the region differs from HASH
wait_change() {
  local t=$(( ${6:-30} * 10 ))
  for _ in $(seq "$t"); do shot; [ "$(hash "$1" "$2" "$3" "$4")" != "$5" ] && return 0; sleep 0.1; done
  return 1
}
# wait_same X Y W H HASH [seconds]: until the region equals HASH
wait_same() {
  local t=$(( ${6:-30} * 10 ))
  for _ in $(seq "$t"); do shot; [ "$(hash "$1" "$2" "$3" "$4")" = "$5" ] && return 0; sleep 0.1; done
  return 1
}
# wait_stable X Y W H [seconds]: until two shots half a second apart show the region the same
wait_stable() {
  local t=$(( ${5:-30} * 2 )) last=""
  for _ in $(seq "$t"); do
    shot; local h; h="$(hash "$1" "$2" "$3" "$4")"
    [ "$h" = "$last" ] && return 0
    last="$h"; sleep 0.5
  done
  return 1
}
click() { xdotool mousemove --window "$win" "$1" "$2" sleep 0.05 click 1 sleep 0.15; }
# Keys are polled once per frame, so a key is held as long as a person would hold it.
key() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool keydown "$1" sleep 0.15 keyup "$1" sleep 0.1; }
alive() { kill -0 "$pid" 2>/dev/null || fail "tavro ended early"; }
