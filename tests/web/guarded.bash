# Sourced by the browser test scripts. `guarded SECONDS WHAT COMMAND...` runs COMMAND in a
# process group of its own (node, the browser and its helpers) with a watchdog beside the test's
# own, so nothing of it outlives the run, and with a HOME of the run's own (made at the first
# call, removed at exit): the browser keeps its crash reports and caches there, never in the
# machine's. Its exit code is COMMAND's; after SECONDS the group is killed ("WHAT: stopped").
guarded() {
  local seconds="$1" what="$2" pid dog rc
  shift 2
  if [ -z "${guarded_home:-}" ]; then
    guarded_home="$(mktemp -d)"
    trap 'rm -rf "$guarded_home"' EXIT
  fi
  HOME="$guarded_home" XDG_CONFIG_HOME="$guarded_home/.config" XDG_CACHE_HOME="$guarded_home/.cache" \
    XDG_DATA_HOME="$guarded_home/.local/share" setsid "$@" &
  pid=$!
  setsid bash -c "sleep $seconds; echo '$what: stopped after $seconds s' >&2; kill -KILL -- -$pid" 2>/dev/null &
  dog=$!
  wait "$pid"
  rc=$?
  kill -- "-$dog" 2>/dev/null
  kill -KILL -- "-$pid" 2>/dev/null
  return "$rc"
}
