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
# Each in a process group of its own under a watchdog, with a HOME of the run's own (guarded.bash).
source "$HERE/guarded.bash"
guarded 360 "web play test" node "$HERE/play_test.mjs" "$DIST" "$BUILD/tavro-headless" "$DATA" || exit
# Key play: the live region, the keys and a game controller (keys_test.mjs).
guarded 180 "web keys test" node "$HERE/keys_test.mjs" "$DIST" || exit
# The network test: loads over emulated links, offline, a touch tap, a small quota, a hidden tab.
guarded 300 "web network test" node "$HERE/network_test.mjs" "$DIST" "$DATA" "$BUILD/tavro-headless"
