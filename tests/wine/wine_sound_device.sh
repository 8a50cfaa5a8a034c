#!/usr/bin/env bash
# The Windows build's sound device under Wine, its output captured through a private ALSA set-up:
# - a message box up for seven seconds (a location naming a missing sound, while its ambience
#   plays) keeps the sound fed: the capture is loud and never repeats itself at the stream
#   buffer's length (65536 frames), as unfed buffers would; a close request to the main window
#   then closes the box and ends the program (code 1);
# - a device lost mid-game (the test switch TAVRO_TEST_SOUND_LOSS=BLOCK[,REFUSALS[,hang]]), one
#   that refuses a block or one that takes blocks and never finishes them, gives one line on
#   stderr and the game goes on: reopened a second later, the sound comes back; while every
#   reopen fails, nothing more is written, and Alt+F4 still ends the game (code 1).
#   bash tests/wine/wine_sound_device.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@" post_close.exe
need cc
wine_window_test
fail() { echo "FAIL: $*"; tail -5 err.txt 2>/dev/null; exit 1; }
cc -O2 -o lag_correlation "$SRC/tests/wine/lag_correlation.c" -lm || fail "cannot build lag_correlation"
default_data "$LINUX" || fail "tavro-mkdata failed"
cp "$WIN/tavro.exe" .
start_xvfb
# wait_line TEXT SECONDS: until stderr holds TEXT
wait_line() {
  for _ in $(seq $(( $2 * 10 ))); do grep -q "$1" err.txt && return 0; alive; sleep 0.1; done
  return 1
}

# ---- a message box up for seven seconds --------------------------------------------------------
cp data/bkdrops/back21/backdrop.txt backdrop.txt
printf 'SOUNDEFX data\\sounds\\gone.vag 20\r\n' >> data/bkdrops/back21/backdrop.txt  # after ENVIRONMENT
wine_start tavro.exe -G1
for _ in $(seq 600); do [ -n "$(message_box)" ] && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
[ -n "$(message_box)" ] || fail "no message box for the missing sound"
grep -q 'gone.vag Not There' err.txt || fail "the box is not the missing gone.vag"
sleep 1
from="$(frames sound.raw)"
sleep 7
to="$(frames sound.raw)"
loud sound.raw "$from" "$to" "with the box up"
wine "$WIN/post_close.exe" close 2>/dev/null || fail "post_close found no main window"
finish "a close request to the main window with the box up"
cp backdrop.txt data/bkdrops/back21/backdrop.txt

# ---- the device lost: reopened, or gone for good ----------------------------------------------------
# Each open of ALSA's default device appends to lost.raw, so the sound after a reopen follows
# the sound before the loss.
mkdir lost
printf 'pcm.!default { type file; slave.pcm "null"; file "| cat >> %s"; format "raw" }\n' "$PWD/lost.raw" > lost/.asoundrc
for loss in 300,0 300,0,hang 300,1000000; do
  refusals="$(echo "$loss" | cut -d, -f2)"
  rm -f lost.raw
  TAVRO_TEST_SOUND_LOSS="$loss" HOME="$PWD/lost" wine_start tavro.exe -G1
  wait_window
  wait_line "Sound device lost" 60 || fail "the device was never reported lost"
  sleep 0.3
  at="$(frames lost.raw)"
  [ "$at" -gt 0 ] || fail "no sound before the loss"
  if [ "$refusals" = 0 ]; then
    wait_line "Sound device back" 10 || fail "the device was not reopened"
    back="$(frames lost.raw)"
    sleep 4
    loud lost.raw "$back" "$(frames lost.raw)" "after the reopen"
  else
    sleep 4
    [ "$(frames lost.raw)" = "$at" ] || fail "sound was written while the device was lost for good"
    grep -q "Sound device back" err.txt && fail "a device that refuses every reopen came back"
  fi
  alive
  n="$(grep -c "Sound device lost" err.txt)"
  [ "$n" = 1 ] || fail "the loss was reported $n times, expected once"
  alt_f4
  finish "Alt+F4 after the loss ($loss)"
done
echo ok
