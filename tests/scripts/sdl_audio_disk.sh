#!/usr/bin/env bash
# The SDL backend's real audio path: under Xvfb, with SDL's disk driver writing the mixed output
# to a file, the opening overlay's menu effect and then the theme and ambience are in it.
set -u
BUILD="$1"
# Skipped (77) only while the program or the data generator does not link, or without Xvfb.
[ -x "$BUILD/tavro" ] && [ -x "$BUILD/tavro-mkdata" ] || { echo "tavro or tavro-mkdata not built"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
need Xvfb
dir="$(mktemp -d)"
xpid=""
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir"
"$BUILD/tavro-mkdata" --out data >/dev/null 2>&1 || { echo "tavro-mkdata failed"; exit 1; }
start_xvfb
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw "$BUILD/tavro" -G1 2> err.txt &
pid=$!
sleep 6
kill -0 "$pid" 2>/dev/null || { echo "tavro ended early"; cat err.txt; exit 1; }
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"; rc=$?
pid=""
[ "$rc" -eq 1 ] || { echo "exit code $rc, expected 1"; cat err.txt; exit 1; }
grep -q "Sound System Not Initialized" err.txt && { echo "no sound device opened"; exit 1; }
[ -s out.raw ] || { echo "SDL wrote no audio"; exit 1; }
# 16-bit stereo at 44100 Hz: RMS and peak of the left channel per quarter second.
od -An -v -td2 -w4 out.raw | awk '
  { s += $1 * $1; if ($1 > p) p = $1; if (-$1 > p) p = -$1; n++
    if (n == 11025) { printf "%d %d\n", sqrt(s / n), p; s = 0; p = 0; n = 0 } }' > windows.txt
# Start-up (fonts, deck, location) may take a while on a busy machine: count from the first
# quarter second that sounds.
start=$(awk '$2 > 1000 { print NR; exit }' windows.txt)
[ -n "$start" ] || { echo "the output is silent"; exit 1; }
count=$(( $(wc -l < windows.txt) - start + 1 ))
[ "$count" -ge 8 ] || { echo "only $count quarter seconds of sound"; exit 1; }
# The overlay opens with the menu effect at full level: the loudest moment is near the start.
awk -v s="$start" 'NR >= s && NR < s + 6 && $2 > early { early = $2 } NR >= s + 8 && $2 > late { late = $2 }
     END { if (early < 1.5 * late) { print "no effect at the start: peak " early " against " late; exit 1 } }' \
  windows.txt || exit 1
# Music and ambience in every quarter second after the first second: never silent.
awk -v s="$start" 'NR >= s + 4 && $1 < 200 { print "quiet quarter second " NR ": rms " $1; bad = 1 } END { exit bad }' \
  windows.txt || exit 1
echo ok
