#!/usr/bin/env bash
# The SDL backend's real audio path: under Xvfb, with SDL's disk driver writing the mixed output
# to a file, the opening overlay's menu effect and then the theme and ambience are in it.
set -u
BUILD="$1"
# Skipped (77) only while the program or the data generator does not link, or without Xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
source "$(dirname "${BASH_SOURCE[0]}")/mixed_output.bash"
built "$BUILD" tavro tavro-mkdata
need Xvfb
content_folder "$BUILD"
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
check_mixed_output out.raw || exit 1
echo ok
