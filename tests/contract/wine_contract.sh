#!/usr/bin/env bash
# The backend contract on Win32 under Wine: the suite in a real window on its own Xvfb, with a
# sound device (ALSA's default output written to a file, as the other window tests under Wine).
#   bash tests/contract/wine_contract.sh WIN_BUILD SOURCE_DIR CONTRACT_WIN32.exe [GTEST ARGS...]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../wine/wine.bash"
WIN="$(realpath "$1")"
suite="$(realpath "$3")"
shift 3
[ -f "$suite" ] || { echo "contract_win32.exe not built"; exit 77; }
need Xvfb
wine_test_folder
wine_setup "$WIN"
start_xvfb 1024x768
TAVRO_CONTRACT_SOUND=1 timeout -k 5 300 wine "$suite" "$@" 2>&1
