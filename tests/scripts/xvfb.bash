# Sourced by the window tests. `need TOOL...` skips the test (77) when a tool is missing on a
# developer's machine and fails it under CI, where the set-up installs them all. `start_xvfb`
# starts Xvfb on a free display, exports DISPLAY and sets xpid.
need() {
  for t in "$@"; do
    command -v "$t" >/dev/null && continue
    echo "$t missing"
    [ -n "${CI:-}" ] && exit 1
    exit 77
  done
}
start_xvfb() {
  exec 3> display.txt
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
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
