#!/usr/bin/env bash
# The Debian package: builds it with CPack, checks its dependencies, files, icons and desktop
# entry, unpacks it into a scratch root and plays the installed game under Xvfb from another
# folder with a fresh HOME: one Tavro hand, then a track the user dropped into their own folder.
# The working copies land in the user's folder; the installed files stay as they were.
set -u
BUILD="$1"
# Every wait below is bounded, and so is the whole test (TAVRO_INSTALL_TEST_SECONDS, default 900):
# it runs in a process group of its own, which a watchdog ends when the time is up.
if [ -z "${TAVRO_INSTALL_TEST_GROUP:-}" ]; then
  TAVRO_INSTALL_TEST_GROUP=1 exec setsid --wait bash "$0" "$@"
fi
[ -x "$BUILD/tavro" ] && [ -f "$BUILD/CPackConfig.cmake" ] || { echo "tavro or its package configuration not built"; exit 77; }
# A sanitizer build would package its runtime libraries; the package is made from the plain build.
grep -qE '^TAVRO_(SANITIZE|TSAN|FUZZ):BOOL=ON' "$BUILD/CMakeCache.txt" && { echo "not packaged from a sanitizer build"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
need Xvfb xdotool import convert identify cpack dpkg-deb dpkg-shlibdeps desktop-file-validate
( for _ in $(seq "${TAVRO_INSTALL_TEST_SECONDS:-900}"); do sleep 1; done
  echo "FAIL: the install test ran out of time"; kill -TERM -- -$$ ) &
watchdog=$!
dir="$(mktemp -d)"
xpid=""
pid=""
trap 'kill "$watchdog" 2>/dev/null; [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 1' TERM
cd "$dir"
fail() { window_fail xvfb_install "$@"; }

# ---- the package --------------------------------------------------------------------------------
cpack --config "$BUILD/CPackConfig.cmake" -B "$dir/pkg" > cpack.log 2>&1 || { tail -20 cpack.log; fail "cpack failed"; }
deb="$(ls "$dir"/pkg/*.deb 2>/dev/null | head -1)"
[ -n "$deb" ] || fail "cpack made no .deb"
[ "$(dpkg-deb -f "$deb" Package)" = tavro ] || fail "package name is not tavro"
# Depends: SDL2 and the C/C++ runtime, nothing else (no -dev package, no drawing library).
deps="$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' | sort | tr '\n' ' ')"
[ "$deps" = "libc6 libgcc-s1 libsdl2-2.0-0 libstdc++6 " ] || fail "unexpected Depends: $deps"

root="$dir/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
bin="$(cd "$root" && find . -path '*/bin/tavro' -type f | head -1)"
[ -n "$bin" ] || fail "the package holds no bin/tavro"
bin="${bin#./}"
prefix="$root/$(dirname "$(dirname "$bin")")"
share="$prefix/share"
installed="$share/games/tavro/data"
for f in bin/tavro bin/tavro-pack share/applications/tavro.desktop share/games/tavro/data/fonts/font1.tga \
         share/games/tavro/data/menu/mainmenu.tga share/games/tavro/data/sounds/themes/jazz.vag; do
  [ -f "$prefix/$f" ] || fail "the package lacks $f"
done
left="$(cd "$installed" && find . -iname '*.zbx' -o -name icons)"
[ -z "$left" ] || fail "the installed data holds working files or icons: $left"
for s in 64 256; do
  [ "$(identify -format '%wx%h' "$share/icons/hicolor/${s}x$s/apps/tavro.png")" = "${s}x$s" ] || fail "no ${s}px icon"
done
entry="$share/applications/tavro.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects tavro.desktop"
grep -qx 'Exec=tavro' "$entry" && grep -qx 'Exec=tavro -G1' "$entry" && grep -qx 'Categories=Game;CardGame;' "$entry" &&
  grep -qx 'Name=Play in a window' "$entry" || fail "the desktop entry lacks its actions or categories"
grep -qx "Path=${installed#"$root"}" "$entry" || fail "the desktop entry does not start in the installed content"
"$prefix/bin/tavro-pack" --help > /dev/null || fail "the installed tavro-pack does not run"
snapshot() { (cd "$root" && find . -printf '%p %y %s %m\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }
snapshot > installed.before

# ---- the installed game, from a folder without data/, as a new user -------------------------------
export HOME="$dir/home"
unset XDG_DATA_HOME
mkdir -p "$HOME" "$dir/elsewhere"
user="$HOME/.local/share/tavro/data"
# A track the user adds sorts first among the installed .vag tracks.
mkdir -p "$user/sounds/themes"
cp "$installed/sounds/themes/waltz.vag" "$user/sounds/themes/aaa.vag"
printf 'own track' >> "$user/sounds/themes/aaa.vag"
cat > run.sh <<EOF
cd "$dir/elsewhere" && exec "$prefix/bin/tavro" "\$@"
EOF
TAVRO="$dir/run.sh"
chmod +x run.sh
read -r PW PH <<< "$(tga_size "$installed/menu/mainmenu.tga")"
read -r EW EH <<< "$(tga_size "$installed/menu/exit.tga")"
OX=$((400 - PW / 2)); OY=$((300 - PH / 2))

start_xvfb
start -G1
[ "$WW" = 800 ] && [ "$WH" = 600 ] || fail "client area ${WW}x${WH}, expected 800x600"
ok=0
for _ in $(seq 150); do
  shot
  awk -v s="$(spread $((OX + 20)) $((OY + 100)) $((PW - 40)) 200)" 'BEGIN { exit !(s > 0.05) }' && { ok=1; break; }
  alive; sleep 0.1
done
[ $ok = 1 ] || fail "the installed game shows no options panel"
panel="$(hash "$OX" "$OY" "$PW" "$PH")"
STRIP="$((OX + 10)) $((OY + 10)) $((PW - 20)) 60"
strip="$(hash $STRIP)"

# One Tavro hand: turn two cards over, then play five.
key Escape
wait_change "$OX" "$OY" "$PW" "$PH" "$panel" || fail "Escape did not close the panel"
wait_stable 0 581 200 18 || fail "the status prompt never settles"
shot
prompt="$(hash 0 581 200 18)"
click 60 60
click 153 170
play_selected_hand "$prompt"
alive

# The track list holds the installed tracks and the user's: lounge.wav, then aaa.vag (the user's),
# blues, jazz, waltz. Choosing the second entry copies the user's track into the working copy.
key Escape
wait_same $STRIP "$strip" || fail "Escape did not open the panel"
shot
rows="$(hash $((OX + 20)) $((OY + 100)) 240 40)"
click $((OX + 26 + 40)) $((OY + 104 + 35 * 5 + 16))
wait_change $((OX + 20)) $((OY + 100)) 240 40 "$rows" || fail "the track list did not open"
click $((OX + 26 + 228 + 40)) $((OY + 104 + 16))
theme="$user/sounds/themes/theme.zbx"
for _ in $(seq 100); do cmp -s "$theme" "$user/sounds/themes/aaa.vag" && break; sleep 0.1; done
cmp -s "$theme" "$user/sounds/themes/aaa.vag" || fail "choosing the user's track did not write it to $theme"
alive

# Exit from the panel ends the program with code 1.
wait_same $STRIP "$strip" || fail "the panel did not come back after the track choice"
click $((OX + 353 + EW / 2)) $((OY + 353 + EH / 2))
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Exit did not end the program"
wait "$pid"; rc=$?; pid=""
[ "$rc" -eq 1 ] || fail "exit code $rc after Exit, expected 1"

# The ambience working copy is one of the installed ambiences; nothing was written elsewhere.
envir="$user/sounds/envir/envir.zbx"
[ -s "$envir" ] || fail "no ambience working copy in the user's folder"
same=0
for f in "$installed"/sounds/envir/*; do cmp -s "$f" "$envir" && same=1; done
[ $same = 1 ] || fail "the ambience working copy matches no installed ambience"
[ -z "$(ls -A "$dir/elsewhere")" ] || fail "the game wrote into its working directory: $(ls -A "$dir/elsewhere")"
snapshot > installed.after
cmp -s installed.before installed.after || { diff installed.before installed.after | head; fail "the installed files changed"; }
echo ok
