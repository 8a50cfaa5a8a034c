#!/usr/bin/env bash
# A minimised SDL window under Xvfb: unmapped as a window manager minimises it, with the options
# panel open, its frames are neither drawn nor presented while they stay paced and the music and
# ambience play on; mapped again, it shows the game. The present log (TAVRO_PRESENT_LOG: one byte a paced frame, 'B' pixels sent,
# 'P' a present that sent nothing, '.' no present) tells the frames; SDL's disk driver the sound.
set -u
BUILD="$1"
[ -x "$BUILD/tavro" ] && [ -x "$BUILD/tavro-mkdata" ] || { echo "tavro or tavro-mkdata not built"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
need Xvfb xdotool import convert
test_folder
fail() { echo "FAIL: $*"; tail -5 err.txt 2>/dev/null; exit 1; }
"$BUILD/tavro-mkdata" --out data >/dev/null 2>&1 || fail "tavro-mkdata failed"
start_xvfb
TAVRO_PRESENT_LOG=presents.txt SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw "$BUILD/tavro" -G1 2> err.txt &
pid=$!
win="$(first_output 300 tavro_window)"
[ -n "$win" ] || fail "no window titled Tavro:"
logged() { stat -c %s presents.txt 2>/dev/null || echo 0; }
# since MARK CHARS: how many bytes of the present log after MARK are among CHARS
since() { tail -c +$(($1 + 1)) presents.txt | tr -cd "$2" | wc -c; }
frames() { echo $(( $(stat -c %s out.raw 2>/dev/null || echo 0) / 4 )); }
for _ in $(seq 300); do [ "$(since 0 B)" -gt 0 ] && break; sleep 0.1; done
[ "$(since 0 B)" -gt 0 ] || fail "no frame was presented"
sleep 2  # the first panel's effect has played; music and ambience go on

xdotool windowunmap --sync "$win"
sleep 0.3  # the frame under way when the server unmapped the window may still be presented
mark="$(logged)"; from="$(frames)"
sleep 4
kill -0 "$pid" 2>/dev/null || fail "tavro ended while minimised"
paced="$(since "$mark" 'BP.')"; asked="$(since "$mark" BP)"; to="$(frames)"
echo "minimised: $paced frames paced, $asked presented, $((to - from)) sound frames"
[ "$paced" -ge 40 ] || fail "the frames stopped while minimised: $paced in 4 s"
[ "$asked" = 0 ] || fail "$asked of $paced frames were presented while minimised"
[ "$((to - from))" -ge 44100 ] || fail "the sound stopped while minimised: $((to - from)) frames in 4 s"
rms="$(tail -c +$((from * 4 + 1)) out.raw | head -c $(((to - from) * 4)) | od -An -v -td2 -w4 |
  awk '{ s += $1 * $1; n++ } END { printf "%d", n ? sqrt(s / n) : 0 }')"
echo "  sound while minimised: rms $rms"
[ "$rms" -gt 150 ] || fail "silence while minimised (rms $rms)"

xdotool windowmap --sync "$win"
mark="$(logged)"
for _ in $(seq 50); do [ "$(since "$mark" B)" -gt 0 ] && break; sleep 0.1; done
[ "$(since "$mark" B)" -gt 0 ] || fail "no present after the window was shown again"
eval "$(xdotool getwindowgeometry --shell "$win")"
sleep 0.5
import -window root shot.png 2>/dev/null || fail "screenshot failed"
lit="$(convert shot.png -crop "800x600+$X+$Y" -format '%[fx:mean]' info:)"
awk -v m="$lit" 'BEGIN { exit !(m > 0.01) }' || fail "the window shows nothing after the restore (mean $lit)"
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"; rc=$?
pid=""
[ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
echo ok
