#!/usr/bin/env bash
# tavro.exe under Wine hands what it says to the system's speech without failing: with --speak
# and no screen reader to SAPI's voice, with the screen-reader flag set (SPI_SETSCREENREADER) to
# a UI Automation notification on its window first. Wine 8 has no notifications
# (UiaRaiseNotificationEvent) and no voice to speak with, so these are the paths where they are
# missing: the game plays on and says so once on stderr, as it does with SAPI's DLL left out. A
# message box's words go to SAPI only where no reader runs to read the box itself. The
# test switch TAVRO_SPEECH_LOG writes what each path did per utterance. Only Windows with a
# screen reader (Narrator, NVDA, JAWS) can show the words spoken.
#   bash tests/wine/wine_speech.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@" screen_reader.exe
wine_window_test
need xwininfo
fail() { echo "FAIL: $*"; tail -5 "$dir/err.txt" 2>/dev/null; echo "log:"; cat "$dir/speech.log" 2>/dev/null; exit 1; }
default_data "$LINUX" || fail "tavro-mkdata failed"
cp "$WIN/tavro.exe" .
start_xvfb
export TAVRO_SPEECH_LOG="$PWD/speech.log"

# waits up to 30 s for a log line whose utterance is $1, into $line (the program's text file
# ends its lines with CR LF)
logged() {
  for _ in $(seq 300); do
    [ -f speech.log ] && line="$(tr -d '\r' < speech.log | awk -F'\t' -v u="$1" '$4 == u' | tail -1)"
    [ -f speech.log ] && [ -n "$line" ] && return 0
    alive
    sleep 0.1
  done
  fail "never said \"$1\""
}
down() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool keydown Down sleep 0.15 keyup Down sleep 0.2; }
quit() { alt_f4; finish "$1"; [ -n "${WINE_SPEECH_SHOW:-}" ] && { echo "$1:"; tr -d '\r' < speech.log; cat err.txt; }; return 0; }
paths() { cut -f1-3 <<< "$1"; }

# 1. --speak, no screen reader: SAPI is asked (Wine's voice has no engine behind it).
wine "$WIN/screen_reader.exe" off || fail "screen_reader off"
rm -f speech.log
wine_start tavro.exe -G1 --speak
wait_window
logged "Options. Start New Game"
case "$(paths "$line")" in
  "reader 0	uia off	sapi spoken"|"reader 0	uia off	sapi failed") ;;
  *) fail "no reader, --speak: $line" ;;
esac
down
logged "Start New Game"
down
logged "Point Risk Level 1, 10 points, selected"
# Escape closes the panel over the first hand; Windows' own keys pick a card of it.
press() { xdotool windowfocus --sync "$win" 2>/dev/null; xdotool keydown "$1" sleep 0.15 keyup "$1" sleep 0.2; }
press Escape
logged "New hand. Bank 1,990. Pick 1 to 13 cards to turn over, then deal"
down
logged "Face down, row 2 card 1"
press Return
logged "Picked, 1 of 13"
[ "$(grep -c 'tavro: no speech' err.txt)" -le 1 ] || fail "told more than once"
alive
quit "a run with --speak"

# 2. A screen reader runs: the notification is tried first (Wine has none), then SAPI as asked;
# without --speak nothing is said aloud, and the missing notification is told once.
wine "$WIN/screen_reader.exe" on || fail "the screen-reader flag could not be set"
for speak in --speak ""; do
  rm -f speech.log
  wine_start tavro.exe -G1 $speak
  wait_window
  logged "Options. Start New Game"
  if [ -n "$speak" ]; then
    case "$(paths "$line")" in
      "reader 1	uia missing	sapi spoken"|"reader 1	uia missing	sapi failed"|"reader 1	uia raised	sapi off") ;;
      *) fail "a reader, --speak: $line" ;;
    esac
  else
    case "$(paths "$line")" in
      "reader 1	uia missing	sapi off"|"reader 1	uia raised	sapi off") ;;
      *) fail "a reader, no --speak: $line" ;;
    esac
  fi
  down
  down
  logged "Point Risk Level 1, 10 points, selected"
  [ "$(grep -c 'tavro: no speech' err.txt)" -le 1 ] || fail "told more than once"
  alive
  quit "a run with a screen reader ${speak:-without --speak}"
done
wine "$WIN/screen_reader.exe" off || fail "screen_reader off"

# 3. A message box (a missing effect at start-up): MessageBox is a real dialog, which a screen
# reader reads itself, so only SAPI, asked for with no reader running, says its words; its OK
# lets the game go on.
mv data/sounds/select.vag select.vag.away
box_text='Sound File data\\sounds\\select.vag Not There..'
for reader in off on; do
  wine "$WIN/screen_reader.exe" $reader || fail "screen_reader $reader"
  rm -f speech.log
  wine_start tavro.exe -G1 --speak
  wait_message_box "the missing effect"
  line="$(tr -d '\r' < speech.log 2>/dev/null | awk -F'\t' -v u="$box_text" '$4 == u')"
  case "$reader:$(paths "$line")" in
    "off:box reader 0	uia off	sapi spoken"|"off:box reader 0	uia off	sapi failed"|"on:box reader 1	uia off	sapi off") ;;
    *) fail "a box, screen reader $reader: '$line'" ;;
  esac
  # OK, as a person presses it: the box's own window (not its frame) takes the key.
  b="$(xwininfo -root -tree 2>/dev/null | awk '$2 == "\"...\":" { print $1 }' | head -1)"
  xdotool windowfocus --sync "$b" 2>/dev/null
  xdotool key Return
  for _ in $(seq 100); do [ -z "$(message_box)" ] && break; sleep 0.1; done
  [ -z "$(message_box)" ] || fail "the box did not close"
  wait_window
  logged "Options. Start New Game"
  [ "$(tr -d '\r' < speech.log | awk -F'\t' -v u="$box_text" '$4 == u' | wc -l)" -eq 1 ] || fail "the box said more than once"
  quit "a run with a box, screen reader $reader"
done
wine "$WIN/screen_reader.exe" off || fail "screen_reader off"
mv select.vag.away data/sounds/select.vag

# 4. SAPI's DLL left out: the voice is missing, the game plays on and says so once.
rm -f speech.log
WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}sapi=" wine_start tavro.exe -G1 --speak
wait_window
logged "Options. Start New Game"
[ "$(paths "$line")" = "reader 0	uia off	sapi missing" ] || fail "without SAPI: $line"
down
down
logged "Point Risk Level 1, 10 points, selected"
n="$(grep -c 'tavro: no speech' err.txt)"
[ "$n" -eq 1 ] || fail "without SAPI told $n times"
alive
quit "a run without SAPI"
echo ok
