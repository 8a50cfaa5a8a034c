#!/usr/bin/env bash
# One-line mutants of the rules that matter, each built and run against the tests that guard it;
# prints the ones that survive (no test turned red). Not part of the test command.
#   bash scripts/mutants.sh [--check] [ID...]     (default: every mutant of the table)
# The mutants work on a copy of the source in build-mutants/src, built in build-mutants/build:
# the working tree is never changed, and the copy's mutated file is put back after each mutant
# whatever happens (a failed build, a hung test, Ctrl+C). --check only verifies that every
# anchor stands exactly once in its file. JOBS sets the build parallelism (default: the cores);
# MUTANT_TIMEOUT the seconds a test binary may run (default 300: a hang counts as killed).
# Exit status: 0 when every mutant was killed, 1 when one survived or a row is out of date.
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${MUTANTS_DIR:-$ROOT/build-mutants}"
SRC="$OUT/src"
BUILD="$OUT/build"
JOBS="${JOBS:-$(nproc)}"
LIMIT="${MUTANT_TIMEOUT:-300}"
CHECK=0
[ "${1:-}" = --check ] && { CHECK=1; shift; }
WANTED=("$@")

# The table: ID, file, the test binaries that guard it, the text to find (exactly once in the
# file), what it becomes (@line: the whole line that holds the text goes), and the rule it
# breaks. Anchors avoid the names of game state where they can, so a move of globals into state
# structs leaves them standing.
# `equivalent ID REASON` marks a mutant that no test can kill because the program behaves the
# same with it: it is run all the same, and its survival is reported with the reason.
IDS=(); FILES=(); TESTS=(); FINDS=(); REPLS=(); RULES=()
declare -A SAME=()
mutant() { IDS+=("$1"); FILES+=("$2"); TESTS+=("$3"); FINDS+=("$4"); REPLS+=("$5"); RULES+=("$6"); }
equivalent() { SAME[$1]="$2"; }

# Payouts and hand reading.
mutant P01 src/games/poker_hands.cpp test_games 'if (wild + nLow >= 5) return kFive;' 'if (wild + nLow > 5) return kFive;' 'four of a rank and a wild card are five of a kind'
mutant P02 src/games/poker_hands.cpp test_games 'const bool four = wild + nLow >= 4;' 'const bool four = wild + nLow > 4;' 'three of a rank and a wild card are four of a kind'
mutant P03 src/games/poker_hands.cpp test_games 'if (low > kTenRank && w > 0) {' 'if (low >= kTenRank && w > 0) {' 'a wild card stands below the lowest natural only when that is above ten'
mutant P04 src/games/poker_hands.cpp test_games 'if (nat[i + 1] != nat[i] + 1 && w > 0) {' 'if (nat[i + 1] != nat[i] + 1 && w > 1) {' 'one wild card fills a gap in a straight'
mutant P05 src/games/poker_hands.cpp test_games 'seq[4] == kAceRank ? kRoyalFlush : kStraightFlush' 'seq[4] != kAceRank ? kRoyalFlush : kStraightFlush' 'a straight flush to the ace is a royal flush'
mutant P06 src/games/poker_hands.cpp test_games 'if (flush) return four ? kFour : kFlush;' 'if (flush) return kFlush;' 'four of a kind beats a flush of the same cards'
mutant P07 src/games/poker_hands.cpp test_games 'if (g2 + wild >= 3) {' 'if (g2 + wild > 3) {' 'wild cards join the second group when it reaches three'
mutant P08 src/games/poker_hands.cpp test_games 'return wild == 2 ? kThree : kTwoPair;' 'return wild >= 1 ? kThree : kTwoPair;' 'two pairs made with one wild card stay two pair'
mutant P09 src/games/poker_hands.cpp test_games 'const int flush = (suitMask & (suitMask - 1)) == 0 ? 1 : 0;' 'const int flush = (suitMask & (suitMask >> 1)) == 0 ? 1 : 0;' 'a flush is one suit among the naturals'
mutant P10 src/games/poker_hands.cpp test_games 't.rank[c] = static_cast<uint8_t>(13 - c % 13);' 't.rank[c] = static_cast<uint8_t>(12 - c % 13);' 'card identifiers map to ranks two to ace'
mutant P11 src/games/poker_hands.cpp test_games 'revealCount <= 3 ? 1.0' 'revealCount < 3 ? 1.0' 'up to three cards turned pay the whole multiplier'
mutant P12 src/games/poker_hands.cpp test_games '(revealCount - 3) * static_cast<double>(1.33f)' '(revealCount - 3) * 1.33' 'the reduction divides by the single-precision 1.33'
mutant P13 src/games/payouts.cpp 'test_games test_frontend' '/ 5000 > old / 5000' '/ 5000 >= old / 5000' 'a milestone is a new multiple of 5000 points'
mutant P14 src/games/payouts.cpp 'test_games test_frontend' 'HandTotals[handType] += pay;' 'HandTotals[handType] = pay;' 'the hand totals add up every payout'
mutant P15 src/games/tavro.cpp test_games 'SelectedCount < ' 'SelectedCount <= ' 'no more cards are chosen than the turn allows'

# Solitaire scoring and undo.
mutant S01 src/games/solitaire_display.cpp test_games '< 10 ? (10 -' '<= 10 ? (10 -' 'points per card stop shrinking after nine passes'
mutant S02 src/games/solitaire_display.cpp test_games '+= pts;' '= pts;' 'a foundation card adds its points to the total'
mutant S03 src/games/solitaire.cpp test_games 'Undo.playThrough;' @line 'undo after the waste is turned back restores the points per card'
mutant S04 src/games/solitaire.cpp test_games 'Undo.totalScore;' @line 'undo takes back the points of the move'
mutant S05 src/games/solitaire.cpp test_games 'Undo.playThrough = ' @line 'the snapshot holds the pass it was taken in'
mutant S06 src/games/solitaire.cpp test_games 'return Colour(m) != Colour(top) &&' 'return Colour(m) == Colour(top) &&' 'a column takes the other colour only'
mutant S07 src/games/solitaire.cpp test_games 'RankIndex(m) == RankIndex(top) + 1;' 'RankIndex(m) == RankIndex(top) - 1;' 'a column takes one rank lower'
mutant S08 src/games/solitaire.cpp test_games 'if (IsFaceDown(top) || RankIndex(top) == 0) return false;' 'if (IsFaceDown(top)) return false;' 'nothing goes on an ace in a column'
mutant S09 src/games/solitaire.cpp test_games '== 0) return RankIndex(m) == 1;' '== 0) return RankIndex(m) <= 1;' 'only a king fills an empty column'
mutant S10 src/games/solitaire.cpp test_games 'return t == 0 ? a == 12 : (t >= 2 && a == t - 1);' 'return t == 0 ? a == 12 : (t >= 1 && a == t - 1);' 'a full foundation (king on top) takes nothing'
mutant S11 src/games/solitaire.cpp test_games 'if (SuitIndex(top) != SuitIndex(m)) return false;' 'if (SuitIndex(top) == SuitIndex(m) + 4) return false;' 'a foundation takes its own suit only'
mutant S12 src/games/solitaire.cpp test_games 'const int t = RankIndex(top) == 0 ? 13 : RankIndex(top);' 'const int t = RankIndex(top);' 'a double click sends the two onto its ace'
mutant S13 src/games/solitaire.cpp test_games 'Colour(top) != Colour(m) && RankIndex(top) == a - 1) {' 'Colour(top) != Colour(m) && RankIndex(top) == a + 1) {' 'a double click puts a card one rank lower on a column'

# High scores: merge and ranking.
mutant H01 src/games/high_scores.cpp 'test_high_scores test_faults' 'score >= t[e].score; ++e)' 'score > t[e].score; ++e)' 'a score equal to a stored one ranks above it'
mutant H02 src/games/high_scores.cpp 'test_high_scores test_faults' 'if (score < 1 || table < 0 || table >= kTables) return -1;' 'if (score < 0 || table < 0 || table >= kTables) return -1;' 'a score of 0 never qualifies'
mutant H03 src/games/high_scores.cpp 'test_high_scores test_faults' 'if (t[e].check != HighScoreCheck(t[e])) t[e].score = 0;' 'if (false && t[e].check != HighScoreCheck(t[e])) t[e].score = 0;' 'the qualifying scan resets tampered entries it passes'
mutant H04 src/games/high_scores.cpp 'test_high_scores test_faults' 'if (f[4] != HighScoreCheck(HighScoreTable[t][e])) HighScoreTable[t][e] = HighScoreEntry{};' 'if (false && f[4] != HighScoreCheck(HighScoreTable[t][e])) HighScoreTable[t][e] = HighScoreEntry{};' 'a damaged entry loads empty'
mutant H05 src/games/high_scores.cpp 'test_high_scores test_faults' 'static_cast<uint32_t>(e.initial3) + static_cast<uint32_t>(e.score);' 'static_cast<uint32_t>(e.initial3);' 'the check covers the score'
mutant H06 src/games/high_scores.cpp 'test_high_scores test_faults' 'if (state == FileState::Read) InsertHighScore(table, entry);' 'if (state == FileState::Missing) InsertHighScore(table, entry);' 'the save places the entry into the file as it is on disk'
mutant H07 src/games/high_scores.cpp 'test_high_scores test_faults' 'const FileState state = RefreshHighScores();' 'const FileState state = FileState::Missing;' 'the save reads the file again under the lock'
mutant H08 src/games/high_scores.cpp 'test_high_scores test_faults' 'if (state != FileState::Unreadable) {' 'if (state != FileState::Missing) {' 'a file that cannot be read is never written over'
mutant H09 src/games/high_scores.cpp 'test_high_scores test_faults' '  RefreshHighScores();
  const int n = PlaceHighScore(table, score);' '  const int n = PlaceHighScore(table, score);' 'the offer qualifies the score against the file as it is now'
mutant H10 src/games/high_scores.cpp 'test_high_scores test_faults' 'for (int e = 0; e < n; ++e) t[e] = t[e + 1];
  t[n] = entry;' 'for (int e = 1; e < n; ++e) t[e] = t[e + 1];
  t[n] = entry;' 'the merge shifts every lower entry down'
mutant H11 src/games/high_scores.cpp 'test_high_scores test_faults' '    DispatchWaitingMessages();' '' 'the wait for the lock keeps taking the window'"'"'s messages'

# The mixer and the limiter.
mutant M01 src/platform/mixer.cpp test_sound 'std::max(l < 0 ? -l : l, r < 0 ? -r : r)' '(l < 0 ? -l : l)' 'the limiter reads the peak of both channels'
mutant M02 src/platform/mixer.cpp test_sound 'const int64_t limit = g == kUnityGain ? 32767 : kLimiterCeiling;' 'const int64_t limit = kLimiterCeiling;' 'at unity a full-scale sound passes bit for bit'
mutant M03 src/platform/mixer.cpp test_sound '* limiter->release) >> 16) + 1;' '* limiter->release) >> 16);' 'the gain returns all the way to unity'
mutant M04 src/platform/mixer.cpp test_sound 'const int32_t leftDb = volume - (pan > 0 ? pan : 0);' 'const int32_t leftDb = volume - (pan < 0 ? -pan : 0);' 'a pan to the right lowers the left channel'
mutant M05 src/platform/mixer.cpp test_sound 'hundredths / 2000.0' 'hundredths / 1000.0' 'volumes are hundredths of a decibel of amplitude'
mutant M06 src/platform/mixer.cpp test_sound 'const int s = s0 + (((s1 - s0) * frac) >> 15);' 'const int s = s0;' 'resampling interpolates between samples'
mutant M07 src/platform/mixer.cpp test_sound 'if (!voice->playing || !voice->sounded || ramp == 0) {' 'if (!voice->playing || ramp == 0) {' 'a setting made before a voice sounds applies at once'
mutant M08 src/platform/mixer.cpp test_sound '      consume[k] = 0;' '      consume[k] = consume[k];' 'a streaming buffer plays silence, never old data'
mutant M09 src/platform/mixer.cpp test_sound 'gl += (voice->targetLeft - gl) / static_cast<int32_t>(ramp);' 'gl = voice->targetLeft;' 'a volume change on a sounding voice ramps'

# Confinement and file replace.
mutant C01 src/platform/file_names.cpp 'test_shell test_platform' 'return real[n] ==' 'return true || real[n] ==' 'a folder whose name begins with the root name is outside it'
mutant C02 src/platform/file_names.cpp 'test_shell test_platform' '      --n;' '      n = n;' 'a ".." component goes up one folder'
mutant C03 src/platform/file_names.cpp 'test_shell test_platform' 'return n > 0 && CompareNoCase(parts[0], "data") == 0;' 'return n > 0;' 'every name lies under data'
mutant C04 src/platform/file_names.cpp 'test_shell test_platform' 'if (len > static_cast<size_t>(kMaxNameLength)) return false;' 'if (len >= static_cast<size_t>(kMaxNameLength)) return false;' 'a name of 255 characters is accepted'
mutant C05 src/platform/file_names.cpp 'test_shell test_platform test_faults' '  if (!link) {' '  if (true) {' 'a name that leads out through a link is missing'
mutant C06 src/platform/file_names.cpp 'test_shell test_platform' 'if (entry.type != OsEntryType::Link) return true;' 'return true;' 'a listing leaves out links that lead out'
mutant C07 src/platform/file_names.cpp 'test_shell test_platform' "if (len >= 2 && name[1] == ':') return false;" 'if (len >= 2 && name[1] == 0) return false;' 'names with a drive letter are refused'
mutant F01 src/platform/posix/posix_files.cpp 'test_shell test_faults' '(st.st_mode & S_IWUSR) && ' '' 'a read-only file is not replaced, also by a superuser'
mutant F02 src/platform/posix/posix_files.cpp 'test_shell test_faults' 'return fchmod(fd, st.st_mode & 07777) == 0;' 'return fchmod(fd, 0644) == 0;' 'a replaced file keeps its permissions'
mutant F03 src/platform/posix/posix_files.cpp 'test_shell test_faults' '!S_ISREG(st.st_mode)) return fchmod(fd, 0644) == 0;' '!S_ISREG(st.st_mode)) return fchmod(fd, 0600) == 0;' 'a new file gets 0644'
mutant F04 src/platform/posix/posix_files.cpp 'test_shell test_faults' 'kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH' 'false' 'a temporary of a writer that still runs is never removed'
mutant F05 src/platform/posix/posix_files.cpp 'test_shell test_faults' 'now - st.st_mtime < kNamelessTemporaryAge' 'now - st.st_mtime < 0' 'a nameless temporary goes only after ten minutes unchanged'
mutant F06 src/platform/posix/posix_files.cpp 'test_shell test_faults' 'if (ufd >= 0) return' 'if (ufd < 0) return' 'a write falls back to a named temporary where no unnamed one is made'
mutant F07 src/platform/file_writing.cpp 'test_shell test_faults' '(entry.type != OsEntryType::Regular || !OsFileWritable(dest.disk))' '(!OsFileWritable(dest.disk))' 'only a regular file is replaced'
mutant F08 src/platform/file_writing.cpp 'test_shell test_faults' 'if (!fill(t) || !OsFlushTemporary(t)) {' 'if (!fill(t)) {' 'the temporary is flushed to disk before it is committed'

wanted() {
  [ "${#WANTED[@]}" = 0 ] && return 0
  local w
  for w in "${WANTED[@]}"; do [ "$w" = "$1" ] && return 0; done
  return 1
}
# Equivalent mutants. The evaluator's table covers every rank tuple, but a hand holds at most the
# deck's two wild cards; with two or fewer these four rows give the same type for every hand
# (the census of all 3,162,510 hands counts each type exactly).
equivalent P02 'only a hand with three or more wild cards can tell (with a pair among the naturals there is no flush or straight for it to beat)'
equivalent P06 'four of a kind and a flush at once need three or more wild cards'
equivalent P07 'the second group plus the wild cards reaches three only with three or more wild cards'
equivalent P08 'two pairs after the wild cards with one wild card are never reached: one wild card turns two pairs into a full house first'
equivalent P12 'no reveal count from 4 to 13 and multiplier gives another whole number with 1.33 than with 1.33000004'
equivalent S10 'a foundation with a king on top holds its suit'"'"'s only ace: no card can come after it'
equivalent C07 'a name with a drive letter has a first component that is not "data", which every name must start with'
equivalent F08 'a flush that fails on a working disk cannot be brought about in a test; the replace is the same otherwise'

# count FILE TEXT: how often TEXT stands in FILE; apply FILE FIND REPLACE: replaces its one place.
count() { FIND="$2" perl -0777 -ne 'my $f = $ENV{FIND}; my $n = () = /\Q$f\E/g; print $n' "$1"; }
apply() {
  FIND="$2" REPL="$3" perl -0777 -i -pe '
    my ($f, $r) = ($ENV{FIND}, $ENV{REPL});
    my $i = index($_, $f);
    if ($i >= 0 && $r eq "\@line") {
      my $from = rindex($_, "\n", $i) + 1;
      my $to = index($_, "\n", $i);
      substr($_, $from, ($to < 0 ? length($_) : $to + 1) - $from) = "";
    } elsif ($i >= 0) {
      substr($_, $i, length $f) = $r;
    }' "$1"
}

status=0
# Every anchor first: a row whose text no longer stands exactly once is out of date.
for i in "${!IDS[@]}"; do
  id="${IDS[$i]}"; file="${FILES[$i]}"
  wanted "$id" || continue
  n="$(count "$ROOT/$file" "${FINDS[$i]}")"
  if [ "$n" != 1 ]; then
    echo "$id: its anchor stands $n times in $file: the row is out of date"
    status=1
  fi
done
[ "$CHECK" = 1 ] && { [ "$status" = 0 ] && echo "every anchor stands once"; exit $status; }
[ "$status" = 0 ] || exit 1

# A copy of the source (tracked files and new ones not ignored), built in a folder of its own.
# Only the files whose content differs are copied again, with a new time, so the build folder
# compiles exactly what changed since the last run (a file a mutant touched included).
mkdir -p "$SRC" "$BUILD" "$OUT/tmp"
rm -rf "$OUT/stage" && mkdir -p "$OUT/stage"
(cd "$ROOT" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - 2>/dev/null) | tar -xf - -C "$OUT/stage"
(cd "$OUT/stage" && find . -type f -print0) | while IFS= read -r -d '' f; do
  if ! cmp -s "$OUT/stage/$f" "$SRC/$f"; then
    mkdir -p "$(dirname "$SRC/$f")"
    cat "$OUT/stage/$f" > "$SRC/$f"
    chmod --reference="$OUT/stage/$f" "$SRC/$f"
  fi
done
(cd "$SRC" && find . -type f -print0) | while IFS= read -r -d '' f; do
  [ -e "$OUT/stage/$f" ] || rm -f "$SRC/$f"  # gone from the tree
done
rm -rf "$OUT/stage"
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_TESTS=ON -DTAVRO_BENCH=OFF \
  > "$OUT/configure.log" 2>&1 || { echo "configure failed: see $OUT/configure.log"; exit 1; }

SAVED="$OUT/saved"
MUTATED=""
restore() {
  # `cat` gives the file a new time, so the next build compiles it again.
  [ -n "$MUTATED" ] && [ -f "$SAVED" ] && cat "$SAVED" > "$SRC/$MUTATED"
  MUTATED=""
}
trap 'restore; exit 130' INT TERM
trap restore EXIT

# run_tests TEST...: runs each binary whole in a folder of its own; prints the first that fails.
run_tests() {
  local t
  for t in "$@"; do
    rm -rf "$OUT/tmp/run" && mkdir -p "$OUT/tmp/run"
    if ! (cd "$OUT/tmp/run" && TMPDIR="$OUT/tmp/run" timeout -k 5 "$LIMIT" "$BUILD/$t" > "$OUT/last.log" 2>&1); then
      echo "$t"
      return 1
    fi
  done
  return 0
}

# The unmutated suite must pass: a red test there would kill every mutant.
all_tests="$(for i in "${!IDS[@]}"; do wanted "${IDS[$i]}" && echo "${TESTS[$i]}"; done | tr ' ' '\n' | sort -u | tr '\n' ' ')"
# shellcheck disable=SC2086
ninja -C "$BUILD" -j "$JOBS" $all_tests > "$OUT/build.log" 2>&1 || { echo "the unmutated tests do not build: see $OUT/build.log"; exit 1; }
# shellcheck disable=SC2086
if failed="$(run_tests $all_tests)"; then :; else echo "$failed fails without a mutant: see $OUT/last.log"; exit 1; fi

killed=0; survived=(); broken=(); same=()
for i in "${!IDS[@]}"; do
  id="${IDS[$i]}"; file="${FILES[$i]}"; tests="${TESTS[$i]}"; rule="${RULES[$i]}"
  wanted "$id" || continue
  cp "$SRC/$file" "$SAVED"
  MUTATED="$file"
  apply "$SRC/$file" "${FINDS[$i]}" "${REPLS[$i]}"
  # shellcheck disable=SC2086
  if ! ninja -C "$BUILD" -j "$JOBS" $tests > "$OUT/build.log" 2>&1; then
    echo "$id  does not build  $file: $rule"
    broken+=("$id")
  elif by="$(run_tests $tests)"; then
    if [ -n "${SAME[$id]:-}" ]; then
      echo "$id  equivalent      $rule: ${SAME[$id]}"
      same+=("$id")
    else
      echo "$id  SURVIVED        $file: $rule"
      survived+=("$id")
    fi
  else
    echo "$id  killed by $by  $rule"
    killed=$((killed + 1))
  fi
  restore
done
# The copy is whole again: the last build is of the unmutated source.
echo "killed $killed; equivalent ${#same[@]}${same:+ (${same[*]})}; survived ${#survived[@]}${survived:+ (${survived[*]})}; not built ${#broken[@]}${broken:+ (${broken[*]})}"
[ "${#survived[@]}" = 0 ] && [ "${#broken[@]}" = 0 ]
