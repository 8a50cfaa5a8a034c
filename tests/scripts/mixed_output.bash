# Sourced by the sound tests that capture a program's real output. `check_mixed_output RAW`
# reads raw 16-bit stereo (about 44100 frames a second) and fails with a line saying why unless
# the opening overlay's menu effect and then the theme and ambience are in it.
check_mixed_output() {
  [ -s "$1" ] || { echo "no audio was written"; return 1; }
  # RMS and peak of the left channel per quarter second.
  od -An -v -td2 -w4 "$1" | awk '
    { s += $1 * $1; if ($1 > p) p = $1; if (-$1 > p) p = -$1; n++
      if (n == 11025) { printf "%d %d\n", sqrt(s / n), p; s = 0; p = 0; n = 0 } }' > windows.txt
  # Start-up (fonts, deck, location) may take a while on a busy machine: count from the first
  # quarter second that sounds.
  local start count
  start=$(awk '$2 > 1000 { print NR; exit }' windows.txt)
  [ -n "$start" ] || { echo "the output is silent"; return 1; }
  count=$(( $(wc -l < windows.txt) - start + 1 ))
  [ "$count" -ge 8 ] || { echo "only $count quarter seconds of sound"; return 1; }
  # The overlay opens with the menu effect at full level: the loudest moment is near the start.
  awk -v s="$start" 'NR >= s && NR < s + 6 && $2 > early { early = $2 } NR >= s + 8 && $2 > late { late = $2 }
       END { if (early < 1.5 * late) { print "no effect at the start: peak " early " against " late; exit 1 } }' \
    windows.txt || return 1
  # Music and ambience in every quarter second after the first second: never silent.
  awk -v s="$start" 'NR >= s + 4 && $1 < 200 { print "quiet quarter second " NR ": rms " $1; bad = 1 } END { exit bad }' \
    windows.txt || return 1
}
