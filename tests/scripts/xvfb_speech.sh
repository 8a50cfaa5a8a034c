#!/usr/bin/env bash
# The SDL window under Xvfb speaks through speech-dispatcher: a stand-in service on a Unix
# socket (SPEECHD_ADDRESS, the SSIP text protocol) receives what the game says with --speak as
# the keys move over the panel and pick a card, and the repeat key says the last words again;
# a message box is said as it opens.
# Without --speak and without a screen reader nothing is said and nothing is told; without the
# service or without the library the game plays on silent and says so once on stderr.
set -u
BUILD="$1"
SRC="$2"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
built "$BUILD" tavro tavro-mkdata
need Xvfb xdotool node
content_folder "$BUILD"
fail() { echo "FAIL: $*"; [ -f err.txt ] && tail -5 err.txt; [ -f said.txt ] && { echo "said:"; cat said.txt; }; exit 1; }
fake=""
trap '[ -n "$fake" ] && kill "$fake" 2>/dev/null; test_cleanup' EXIT
node "$SRC/tests/scripts/fake_speechd.mjs" "$PWD/speechd.sock" said.txt &
fake=$!
for _ in $(seq 100); do [ -f said.txt.ready ] && break; sleep 0.1; done
[ -f said.txt.ready ] || fail "the stand-in service did not start"
start_xvfb
TAVRO="$BUILD/tavro"
unset DBUS_SESSION_BUS_ADDRESS  # no desktop session: no screen reader setting to read
export SPEECHD_ADDRESS="unix_socket:$PWD/speechd.sock"

# waits up to 10 s for a line of said.txt equal to $1
heard() {
  for _ in $(seq 100); do grep -qxF "$1" said.txt && return 0; alive; sleep 0.1; done
  fail "never heard \"$1\""
}
quit() {
  kill -TERM "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"; local rc=$?; pid=""
  [ "$rc" -eq 1 ] || fail "exit code $rc after $1, expected 1"
}

# --speak: the panel opens with its first control; the keys move and are said; R says again.
start -G1 --speak
heard "Options. Start New Game"
key Down
heard "Start New Game"
key Down
heard "Point Risk Level 1, 10 points, selected"
key Right
heard "Point Risk Level 2, 25 points"
lines=$(wc -l < said.txt)
key r
for _ in $(seq 100); do [ "$(wc -l < said.txt)" -gt "$lines" ] && break; sleep 0.1; done
[ "$(tail -1 said.txt)" = "Point Risk Level 2, 25 points" ] || fail "R did not say the last words again"
# Escape closes the panel over the first hand; the keys pick a card of it.
key Escape
heard "New hand. Bank 1,990. Pick 1 to 13 cards to turn over, then deal"
key Down
heard "Face down, row 2 card 1"
key Return
heard "Picked, 1 of 13"
grep -q 'no speech' err.txt && fail "told about speech while it worked"
quit "--speak"

# A message box (a missing effect at start-up) is said once as it opens: SDL draws its boxes
# where no screen reader sees them. SIGTERM ends the run with the box up.
: > said.txt
mv data/sounds/select.vag select.vag.away
start -G1 --speak
heard 'Sound File data\sounds\select.vag Not There..'
sleep 0.5
n=$(grep -cxF 'Sound File data\sounds\select.vag Not There..' said.txt)
[ "$n" -eq 1 ] || fail "the box was said $n times"
quit "a message box"
mv select.vag.away data/sounds/select.vag

# No --speak and no screen reader: nothing reaches the service, nothing is told.
: > said.txt
start -G1
sleep 1
key Down
key Down
sleep 1
alive
[ -s said.txt ] && fail "spoke without --speak or a screen reader"
grep -q 'no speech' err.txt && fail "told about speech that was never asked for"
quit "a run without speech"

# No service, then no library: the game plays on, and says so once.
for how in service library; do
  if [ "$how" = service ]; then
    SPEECHD_ADDRESS="unix_socket:$PWD/nobody.sock" start -G1 --speak
  else
    TAVRO_TEST_SPEECHD_LIBRARY=libnot-speechd.so.9 start -G1 --speak
  fi
  for _ in 1 2 3; do key Down; done
  sleep 1
  alive
  n=$(grep -c 'tavro: no speech' err.txt)
  [ "$n" -eq 1 ] || fail "without the $how: told $n times"
  quit "a run without the $how"
done
echo ok
