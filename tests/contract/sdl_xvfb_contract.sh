#!/usr/bin/env bash
# The backend contract on SDL's X11 driver: the suite in a real window on its own Xvfb, with SDL's
# dummy sound device, and speech asked of a speech-dispatcher socket that is not there.
#   bash tests/contract/sdl_xvfb_contract.sh CONTRACT_SDL [GTEST ARGS...]
set -u
suite="$(realpath "$1")"
shift
[ -x "$suite" ] || { echo "contract_sdl not built"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb.bash"
need Xvfb
# Under the sanitizers: what libdbus keeps after SDL_Quit is not ours (tests/contract/lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
test_folder
start_xvfb 1024x768
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TAVRO_CONTRACT_SOUND=1 SPEECHD_ADDRESS="unix_socket:$PWD/nobody.sock" "$suite" "$@"
