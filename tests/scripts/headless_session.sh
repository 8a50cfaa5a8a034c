#!/usr/bin/env bash
# A scripted headless session presents frames, writes a shot, closes and exits with code 1.
set -u
BUILD="$1"
# Skipped (77) only while the program itself does not link; the build reports why.
[ -x "$BUILD/tavro-headless" ] || { echo "tavro-headless not built"; exit 77; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
if [ -x "$BUILD/tavro-mkdata" ]; then "$BUILD/tavro-mkdata" --out data >/dev/null 2>&1 || true; fi
mkdir -p data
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
# A missing script is refused without starting.
"$BUILD/tavro-headless" nothere.txt 2> err.txt
rc=$?
[ "$rc" -eq 0 ] && grep -q "cannot read script" err.txt || { echo "missing script: rc $rc"; exit 1; }
echo ok
