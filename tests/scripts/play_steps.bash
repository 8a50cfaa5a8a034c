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

# play_tavro_hand: DEAL does nothing with no card chosen; two cards and DEAL turn them over and
# start the hand phase; five cards and DEAL score the hand, and its result text rises.
play_tavro_hand() {
  click 245 563
  sleep 1
  shot
  [ "$(hash 0 581 200 18)" = "$prompt" ] || fail "DEAL reacted with no card selected"
  click 60 60
  click 153 170
  shot
  [ "$(hash 15 8 90 104)" != "$card" ] || fail "selecting a card does not mark it"
  play_selected_hand "$prompt"
  shot
  local result; result="$(hash 100 150 300 330)"
  sleep 1
  wait_change 100 150 300 330 "$result" || fail "the result text does not rise"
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
