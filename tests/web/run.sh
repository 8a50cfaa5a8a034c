#!/usr/bin/env bash
# Runs the browser tests: the sound glue under node (audio_test.mjs), the play test (the page in
# dist/tavro-web played in Debian's chromium through puppeteer-core), key play (keys_test.mjs),
# then the network test (loads over emulated links, offline, a touch tap's sound, a small quota,
# a hidden tab).
#   bash tests/web/run.sh [DIST] [LINUX_BUILD] [DATA]
# Skips (77) when chromium, node or the test's npm packages are missing.
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DIST="${1:-$ROOT/dist/tavro-web}"
BUILD="${2:-$ROOT/build}"
DATA="${3:-$ROOT/data}"
HERE="$ROOT/tests/web"
command -v node >/dev/null && [ -x "${CHROMIUM:-/usr/bin/chromium}" ] || { echo "node or chromium missing"; exit 77; }
node "$HERE/audio_test.mjs" || exit 1
[ -d "$HERE/node_modules/puppeteer-core" ] || { echo "run: (cd tests/web && npm ci)"; exit 77; }
ls "$DIST"/tavro.*.wasm >/dev/null 2>&1 && [ -x "$BUILD/tavro-headless" ] && [ -d "$DATA" ] || { echo "page, tavro-headless or data missing"; exit 77; }
# Its own process group (node, the browser and its helpers) and a watchdog beside the test's
# own: nothing of it outlives the run. The browser keeps its crash reports and caches in a HOME
# of the run's own, never the machine's.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
  setsid node "$HERE/play_test.mjs" "$DIST" "$BUILD/tavro-headless" "$DATA" &
pid=$!
setsid bash -c "sleep 360; echo 'web play test: stopped after 360 s' >&2; kill -KILL -- -$pid" 2>/dev/null &
dog=$!
wait "$pid"
rc=$?
kill -- "-$dog" 2>/dev/null
kill -KILL -- "-$pid" 2>/dev/null
[ "$rc" = 0 ] || exit "$rc"
# Key play: the live region, the keys and a game controller (keys_test.mjs), bounded the same way.
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
  setsid node "$HERE/keys_test.mjs" "$DIST" &
pid=$!
setsid bash -c "sleep 180; echo 'web keys test: stopped after 180 s' >&2; kill -KILL -- -$pid" 2>/dev/null &
dog=$!
wait "$pid"
rc=$?
kill -- "-$dog" 2>/dev/null
kill -KILL -- "-$pid" 2>/dev/null
[ "$rc" = 0 ] || exit "$rc"
# The network test: loads over emulated links, offline, a touch tap, a small quota, a hidden tab.
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
  setsid node "$HERE/network_test.mjs" "$DIST" "$DATA" &
pid=$!
setsid bash -c "sleep 300; echo 'web network test: stopped after 300 s' >&2; kill -KILL -- -$pid" 2>/dev/null &
dog=$!
wait "$pid"
rc=$?
kill -- "-$dog" 2>/dev/null
kill -KILL -- "-$pid" 2>/dev/null
exit "$rc"
