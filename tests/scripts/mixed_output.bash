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
  # The overlay opens with the menu effect at full level: the loudest moment comes within three
  # seconds of the first sound, and two seconds after it nothing is nearly as loud (music and
  # ambience play well below the effects).
  awk -v s="$start" 'NR >= s && NR < s + 12 && $2 > top { top = $2; at = NR } { peak[NR] = $2 }
       END { if (NR < at + 12) { print "only " NR - at " quarter seconds after the effect"; exit 1 }
             for (i = at + 8; i <= NR; i++) if (peak[i] > late) late = peak[i]
             if (top < 1.5 * late) { print "no effect at the start: peak " top " against " late; exit 1 } }' \
    windows.txt || { mixed_output_table; return 1; }
  # Music and ambience in every quarter second after the first second: never silent.
  awk -v s="$start" 'NR >= s + 4 && $1 < 200 { print "quiet quarter second " NR ": rms " $1; bad = 1 } END { exit bad }' \
    windows.txt || { mixed_output_table; return 1; }
}
mixed_output_table() { echo "rms/peak per quarter second: $(awk '{ printf "%s/%s ", $1, $2 }' windows.txt)"; }
