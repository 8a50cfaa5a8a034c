#!/usr/bin/env bash
# The SDL backend starts on SDL's offscreen video driver, keeps running its loop, and a quit
# request (SIGTERM becomes SDL's quit event) ends it through the exit with code 1.
set -u
BUILD="$1"
# Skipped (77) only while the program itself does not link; the build reports why.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
built "$BUILD" tavro
content_folder "$BUILD"
for mode in -G1 -G0; do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD/tavro" "$mode" 2> err.txt &
  pid=$!
  sleep 1.5
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"; echo "tavro $mode ended early with code $?"; cat err.txt; exit 1
  fi
  kill -TERM "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"; rc=$?
  pid=""
  [ "$rc" -eq 1 ] || { echo "tavro $mode: exit code $rc, expected 1"; cat err.txt; exit 1; }
done
echo ok
