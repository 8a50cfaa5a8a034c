# Sourced by the real-window play tests after xvfb.bash: the steps the SDL and the Windows build
# are both played through. They read the options panel at ($OX, $OY), $PW x $PH, call the test's
# own `fail` and `alive`, and leave the last screenshot in cur.png.

# wait_first_panel: until the panel is drawn over the first frame; sets panel, STRIP and strip.
wait_first_panel() {
  local ok=0
  for _ in $(seq 200); do
    shot
    awk -v s="$(spread $((OX + 20)) $((OY + 100)) $((PW - 40)) 200)" 'BEGIN { exit !(s > 0.05) }' && { ok=1; break; }
    alive
    sleep 0.1
  done
  [ $ok = 1 ] || fail "the options panel is not over the first frame"
  panel="$(hash "$OX" "$OY" "$PW" "$PH")"
  STRIP="$((OX + 10)) $((OY + 10)) $((PW - 20)) 60"
  strip="$(hash $STRIP)"
}
panel_open() { wait_same $STRIP "$strip"; }
ROWS() { echo "$((OX + 20)) $((OY + 100)) 240 40"; }

# close_first_panel: Escape closes it; the grid is dealt behind it (25 frames), then the status
# prompt uncovers itself (86 frames). Sets prompt and card.
close_first_panel() {
  key Escape
  wait_change "$OX" "$OY" "$PW" "$PH" "$panel" || fail "Escape did not close the panel"
  wait_stable 0 581 200 18 || fail "the status prompt never settles"
  wait_stable 15 8 90 104 || fail "the first card never settles"
  shot
  prompt="$(hash 0 581 200 18)"
  card="$(hash 15 8 90 104)"
}

# make_references HEADLESS DIR: tavro-headless plays the hand of play_tavro_hand on DIR/data and
# writes DIR/ref_table.png (the dealt table, every card face down), DIR/ref_hand.png (after the
# first DEAL) and DIR/ref_result.png (after the second). The deal is seeded from the clock, so
# only what does not depend on the cards is compared with them: prompts, backs, the pay table.
# Sets REF to DIR.
make_references() {
  local s="@frame 10 key 27 down\n@frame 12 key 27 up\n@frame 100 move 700 300\n@frame 200 shot ref_table.png\n" f=201 c
  for c in "60 60" "153 170" "245 563"; do s+="@frame $f move $c\n@frame $((f + 1)) ldown\n@frame $((f + 2)) lup\n"; f=$((f + 3)); done
  s+="@frame $f move 700 300\n@frame 320 shot ref_hand.png\n"; f=321
  for c in "60 60" "153 60" "246 60" "339 60" "432 60" "245 563"; do
    s+="@frame $f move $c\n@frame $((f + 1)) ldown\n@frame $((f + 2)) lup\n"; f=$((f + 3))
  done
  s+="@frame $f move 700 300\n@frame 460 shot ref_result.png\n@frame 470 close\n"
  printf "$s" > "$2/ref.txt"
  (cd "$2" && "$1" ref.txt -G1 >/dev/null 2>&1)
  [ -f "$2/ref_table.png" ] && [ -f "$2/ref_hand.png" ] && [ -f "$2/ref_result.png" ] ||
    fail "tavro-headless made no reference frames"
  REF="$2"
}
# differing FILE X Y W H: how many pixels of the last shot's region differ from FILE's
differing() {
  convert cur.png -crop "$4x$5+$((WX + $2))+$((WY + $3))" +repage region_a.png
  convert "$1" -crop "$4x$5+$2+$3" +repage region_b.png
  compare -metric AE region_a.png region_b.png null: 2>&1
}
# same_as FILE X Y W H WHAT: the region of the last shot has exactly the pixels of FILE's
same_as() {
  local d; d="$(differing "$@")"
  [ "$d" = 0 ] || fail "$6: $d pixels differ from tavro-headless's frame"
}
# wait_until SECONDS COMMAND...: takes shots until COMMAND holds for one
wait_until() {
  local t=$(( $1 * 10 )); shift
  for _ in $(seq "$t"); do shot; "$@" && return 0; sleep 0.1; done
  return 1
}
# The inside of grid card ROW COL (the hand row is drawn at row 4), clear of the selection frame.
CELL() { echo "$((34 + 93 * $2)) $((21 + 110 * $1)) 56 74"; }
face_down() { [ "$(differing "$REF/ref_table.png" $(CELL "$1" "$2"))" = 0 ]; }
# face_up ROW COL: over half of the card's inside differs from the back
face_up() { awk -v d="$(differing "$REF/ref_table.png" $(CELL "$1" "$2"))" 'BEGIN { exit !(d + 0 > 56 * 74 / 2) }'; }
PROMPT="0 575 470 25"
prompt_of() { [ "$(differing "$1" $PROMPT)" = 0 ]; }
# The first DEAL turned over exactly the two cards chosen and asks for the hand.
hand_phase() { prompt_of "$REF/ref_hand.png" && face_up 0 0 && face_up 1 1 && face_down 0 1 && face_down 1 0; }
# The second DEAL laid the five cards chosen in the hand row, first the one turned at (0, 0).
result_shown() {
  prompt_of "$REF/ref_result.png" || return 1
  local c; for c in 0 1 2 3 4; do face_up 4 "$c" || return 1; done
  convert turned.png -crop "56x74+$((WX + 34))+$((WY + 21))" +repage region_c.png
  convert cur.png -crop "56x74+$((WX + 34))+$((WY + 461))" +repage region_a.png
  [ "$(compare -metric AE region_c.png region_a.png null: 2>&1)" = 0 ]
}

# play_tavro_hand: DEAL does nothing with no card chosen; two cards and DEAL turn them over and
# start the hand phase; five cards and DEAL lay them in the hand row, score them, and the result
# text rises. Needs make_references.
play_tavro_hand() {
  click 245 563
  sleep 1
  shot
  [ "$(hash 0 581 200 18)" = "$prompt" ] || fail "DEAL reacted with no card selected"
  click 60 60
  click 153 170
  shot
  [ "$(hash 15 8 90 104)" != "$card" ] || fail "selecting a card does not mark it"
  click 245 563
  xdotool mousemove --window "$win" 700 300
  wait_until 10 hand_phase || fail "DEAL after selecting did not turn over the two cards chosen and start the hand phase"
  cp cur.png turned.png
  for c in "60 60" "153 60" "246 60" "339 60" "432 60"; do click $c; done
  click 245 563
  xdotool mousemove --window "$win" 700 300
  wait_until 10 result_shown || fail "DEAL with five cards did not lay them in the hand row and show the result"
  # The text starts at y 500 and rises 4 px a frame until it leaves the top, about two seconds;
  # the felt above y 360 shows nothing else that moves.
  local result; result="$(hash 100 0 300 360)"
  wait_change 100 0 300 360 "$result" 2 || fail "the result text does not rise"
  alive
}

# switch_game NAME: Escape opens the panel; its game-switch button starts the other game, whose
# panel (other rows) opens after one frame of it. Sets rows_before to the rows left behind.
switch_game() {
  key Escape
  panel_open || fail "Escape did not open the panel"
  sleep 0.5
  shot
  rows_before="$(hash $(ROWS))"
  click $((OX + 7 + 40)) $((OY + 353 + 20))
  sleep 1
  panel_open || fail "the panel did not reopen after the switch to $1"
  [ "$(hash $(ROWS))" != "$rows_before" ] || fail "the $1 panel did not open"
}

# close_solitaire_panel: Escape closes the Solitaire panel; the deal starts after one second
# and settles after seven passes.
close_solitaire_panel() {
  sleep 0.5
  shot
  local solpanel; solpanel="$(hash "$OX" "$OY" "$PW" "$PH")"
  key Escape
  wait_change "$OX" "$OY" "$PW" "$PH" "$solpanel" || fail "Escape did not close the Solitaire panel"
  wait_stable 55 205 690 230 || fail "the Solitaire deal never settles"
}
