#!/usr/bin/env bash
# The backend contract in a page of headless Chromium: contract_web_page from the browser build,
# run by tests/web/contract_test.mjs (puppeteer-core from tests/web's npm packages) in a process
# group of its own under a watchdog, with a HOME of the run's own (tests/web/guarded.bash).
#   bash tests/contract/web_contract.sh BUILD_WEB [GTEST ARGS...]
# Skips (77) when chromium, node or the npm packages are missing, or the suite is not built.
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(realpath "${1:-$ROOT/build-web}")"
shift
command -v node >/dev/null && [ -x "${CHROMIUM:-/usr/bin/chromium}" ] || { echo "node or chromium missing"; exit 77; }
[ -d "$ROOT/tests/web/node_modules/puppeteer-core" ] || { echo "run: (cd tests/web && npm ci)"; exit 77; }
[ -f "$BUILD/contract_web_page.wasm" ] || { echo "contract_web_page not built in $BUILD"; exit 77; }
source "$ROOT/tests/web/guarded.bash"
guarded 300 "web contract" node "$ROOT/tests/web/contract_test.mjs" "$BUILD" "$@"
