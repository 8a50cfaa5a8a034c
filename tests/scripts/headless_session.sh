#!/usr/bin/env bash
# A scripted headless session presents frames, writes a shot, closes and exits with code 1.
set -u
BUILD="$1"
# Skipped (77) only while the program itself does not link; the build reports why.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
built "$BUILD" tavro-headless
content_folder "$BUILD"
printf '# close after a shot\n@frame 3 shot out.png\n@frame 8 close\n' > session.txt
"$BUILD/tavro-headless" session.txt -G1 2> err.txt
rc=$?
[ "$rc" -eq 1 ] || { echo "exit code $rc, expected 1"; cat err.txt; exit 1; }
[ "$(head -c 8 out.png | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || { echo "no PNG written"; exit 1; }
# A script that never closes still ends, at the frame cap.
printf '@frame 1 move 10 10\n' > open.txt
"$BUILD/tavro-headless" --max-frames 50 open.txt 2> err.txt
rc=$?
[ "$rc" -eq 1 ] || { echo "open script: exit code $rc"; cat err.txt; exit 1; }
# A script that cannot be read or has an error is refused without starting: its line, exit code 2.
printf '@frame 3 jump\n' > unknown.txt
printf '@frame 3 key 27\n' > nodirection.txt
for bad in "nothere.txt|tavro-headless: cannot read script nothere.txt" \
           "unknown.txt|tavro-headless: unknown.txt: line 1: unknown event 'jump'" \
           "nodirection.txt|tavro-headless: nodirection.txt: line 1: key needs a code 0-255 and down or up"; do
  "$BUILD/tavro-headless" "${bad%%|*}" 2> err.txt
  rc=$?
  [ "$rc" -eq 2 ] && [ "$(cat err.txt)" = "${bad#*|}" ] || { echo "${bad%%|*}: rc $rc"; cat err.txt; exit 1; }
done
# --help and --version: the tool's own texts on stdout, exit 0, before any script is read;
# the game keeps its own.
out="$("$BUILD/tavro-headless" --help 2> err.txt)"
rc=$?
[ "$rc" -eq 0 ] || { echo "--help: exit code $rc"; cat err.txt; exit 1; }
[ "$(printf '%s\n' "$out" | head -n 1)" = "usage: tavro-headless [--max-frames N] SCRIPT [game options...]" ] ||
  { echo "--help: $out"; exit 1; }
for opt in --max-frames SCRIPT --help --version; do
  printf '%s\n' "$out" | grep -q "^  $opt " || { echo "--help does not describe $opt"; exit 1; }
done
out="$("$BUILD/tavro-headless" session.txt --version 2> err.txt)"
rc=$?
[ "$rc" -eq 0 ] && printf '%s\n' "$out" | grep -Eqx 'tavro-headless [0-9]+\.[0-9]+\.[0-9]+' ||
  { echo "--version: rc $rc, $out"; exit 1; }
if [ -x "$BUILD/tavro" ]; then
  out="$("$BUILD/tavro" --help 2>/dev/null)"
  [ "$(printf '%s\n' "$out" | head -n 1)" = "usage: tavro [-G<mode>] [-T<n>] [--speak]" ] || { echo "tavro --help: $out"; exit 1; }
  "$BUILD/tavro" --version 2>/dev/null | grep -Eqx 'tavro [0-9]+\.[0-9]+\.[0-9]+' || { echo "tavro --version"; exit 1; }
fi
echo ok
