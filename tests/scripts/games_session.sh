#!/usr/bin/env bash
# A headless session plays a Tavro hand, switches to Solitaire and draws from the stock.
set -u
BUILD="$1"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
built "$BUILD" tavro-headless tavro-mkdata
content_folder "$BUILD"
# Frames: the panel is open at start; a right click closes it. The Tavro game deals 25 cards,
# three are turned over, five are played; the panel's Solitaire button switches games.
cat > session.txt <<'SCRIPT'
@frame 5 shot panel.png
@frame 6 move 600 300
@frame 7 rdown
@frame 8 rup
@frame 45 shot dealt.png
@frame 46 move 60 60
@frame 47 ldown
@frame 48 lup
@frame 49 move 153 170
@frame 50 ldown
@frame 51 lup
@frame 52 move 246 280
@frame 53 ldown
@frame 54 lup
@frame 58 shot selected.png
@frame 61 move 250 570
@frame 62 ldown
@frame 63 lup
@frame 70 shot revealed.png
@frame 71 move 432 500
@frame 72 ldown
@frame 73 lup
@frame 74 move 339 390
@frame 75 ldown
@frame 76 lup
@frame 77 move 60 60
@frame 78 ldown
@frame 79 lup
@frame 80 move 153 170
@frame 81 ldown
@frame 82 lup
@frame 83 move 246 280
@frame 84 ldown
@frame 85 lup
@frame 91 move 250 570
@frame 92 ldown
@frame 93 lup
@frame 130 shot result.png
@frame 131 move 400 300
@frame 132 rdown
@frame 133 rup
@frame 138 shot tavro_panel.png
@frame 139 move 220 460
@frame 140 ldown
@frame 141 lup
@frame 150 move 600 300
@frame 151 rdown
@frame 152 rup
@frame 200 shot solitaire.png
@frame 201 move 252 520
@frame 202 ldown
@frame 204 move 424 520
@frame 205 lup
@frame 212 shot waste.png
@frame 215 close
SCRIPT
"$BUILD/tavro-headless" session.txt -G1 2> err.txt
rc=$?
[ "$rc" -eq 1 ] || { echo "exit code $rc, expected 1"; cat err.txt; exit 1; }
prev=""
for shot in panel dealt selected revealed result tavro_panel solitaire waste; do
  [ -s "$shot.png" ] || { echo "no $shot.png"; exit 1; }
  if [ -n "$prev" ] && cmp -s "$prev.png" "$shot.png"; then echo "$shot.png shows the same as $prev.png"; exit 1; fi
  prev="$shot"
done
# Every state change above shows: the grid, the markers, the turned cards, the result, the
# panel over the result, the dealt patience, the three cards on the waste.
if [ -n "${TAVRO_SHOTS:-}" ]; then cp ./*.png "$TAVRO_SHOTS"/; fi
echo ok
