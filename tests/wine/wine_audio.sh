#!/usr/bin/env bash
# The Windows build's real audio path: tavro.exe under Wine on Xvfb mixes into waveOut, Wine plays
# it through ALSA, and a private ALSA set-up writes ALSA's default device to a file: the opening
# overlay's menu effect and then the theme and ambience are in it. Alt+F4 ends the program (code 1).
# Then, with no sound device at all, "Sound System Not Initialized" shows once and the game runs.
#   bash tests/wine/wine_audio.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@"
source "$SRC/tests/scripts/mixed_output.bash"
wine_window_test
fail() { echo "FAIL: $*"; tail -5 err.txt 2>/dev/null; exit 1; }
default_data "$LINUX" || fail "tavro-mkdata failed"
cp "$WIN/tavro.exe" .
start_xvfb
wine_start tavro.exe -G1
wait_window
# Six seconds of the opening overlay, counted from the first sound written.
for _ in $(seq 300); do [ -s sound.raw ] && break; sleep 0.1; done
sleep 6
[ -n "$(message_box)" ] && fail "a message box is up"
kill -0 "$pid" 2>/dev/null || fail "tavro.exe ended early"
alt_f4
finish "Alt+F4"
grep -q "Sound System Not Initialized" err.txt && fail "no sound device opened"
check_mixed_output sound.raw || fail "the captured output"

# ---- no sound device: the message once, then a silent game ---------------------------------------
mkdir nodevice
printf 'pcm.!default { type hw; card 63 }\n' > nodevice/.asoundrc
HOME="$PWD/nodevice" wine_start tavro.exe -G1
wait_message_box "no sound device"
grep -q "Sound System Not Initialized" err.txt || fail "the message without a device is not \"Sound System Not Initialized\""
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
wait_window
sleep 3
[ -z "$(message_box)" ] || fail "a second message box without a sound device"
[ "$(grep -c "Sound System Not Initialized" err.txt)" = 1 ] || fail "the message came more than once"
alt_f4
finish "Alt+F4 in the silent game"
echo ok
