#!/usr/bin/env bash
# The Debian packages (tavro and tavro-data): builds them with CPack, checks their dependencies,
# files, icons, desktop entry, metainfo and manual pages, runs lintian on both, unpacks them into
# a scratch root and plays the installed game under Xvfb from another folder with a fresh HOME
# (its window named and drawn as its menu entry): one Tavro hand, then a track the user dropped
# into their own folder.
# The working copies land in the user's folder; the installed files stay as they were.
set -u
BUILD="$1"
# Every wait below is bounded, and so is the whole test (TAVRO_INSTALL_TEST_SECONDS, default 900):
# it runs in a process group of its own, which a watchdog ends when the time is up.
if [ -z "${TAVRO_INSTALL_TEST_GROUP:-}" ]; then
  TAVRO_INSTALL_TEST_GROUP=1 exec setsid --wait bash "$0" "$@"
fi
[ -x "$BUILD/tavro" ] && [ -x "$BUILD/tavro-headless" ] && [ -f "$BUILD/CPackConfig.cmake" ] || { echo "tavro or its package configuration not built"; exit 77; }
# A sanitizer build would package its runtime libraries; the package is made from the plain build.
grep -qE '^TAVRO_(SANITIZE|TSAN|FUZZ):BOOL=ON' "$BUILD/CMakeCache.txt" && { echo "not packaged from a sanitizer build"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.bash"
source "$(dirname "${BASH_SOURCE[0]}")/play_steps.bash"
need Xvfb xdotool import convert identify xprop cpack dpkg-deb dpkg-shlibdeps desktop-file-validate lintian appstreamcli man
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

# ---- the packages ---------------------------------------------------------------------------------
cpack --config "$BUILD/CPackConfig.cmake" -B "$dir/pkg" > cpack.log 2>&1 || { tail -20 cpack.log; fail "cpack failed"; }
deb=""; datadeb=""
for f in "$dir"/pkg/*.deb; do
  case "$(dpkg-deb -f "$f" Package 2>/dev/null)" in tavro) deb="$f" ;; tavro-data) datadeb="$f" ;; esac
done
[ -n "$deb" ] && [ -n "$datadeb" ] || fail "cpack did not make both tavro and tavro-data: $(ls "$dir/pkg")"
version="$(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$datadeb" Version)" = "$version" ] || fail "tavro-data's version differs from tavro's $version"
[ "$(dpkg-deb -f "$datadeb" Architecture)" = all ] || fail "tavro-data is not architecture-independent"
[ -z "$(dpkg-deb -f "$datadeb" Depends)" ] || fail "tavro-data depends on something: $(dpkg-deb -f "$datadeb" Depends)"
# Depends: the content of the same version, SDL2 and the C/C++ runtime, nothing else (no -dev
# package, no drawing library).
dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx "[[:space:]]*tavro-data (= $version)" ||
  fail "tavro does not depend on tavro-data (= $version): $(dpkg-deb -f "$deb" Depends)"
deps="$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' | sort | tr '\n' ' ')"
[ "$deps" = "libc6 libgcc-s1 libsdl2-2.0-0 libstdc++6 tavro-data " ] || fail "unexpected Depends: $deps"
# The speech client is loaded at run time: recommended, not depended on.
[ "$(dpkg-deb -f "$deb" Recommends)" = libspeechd2 ] || fail "tavro does not recommend libspeechd2: $(dpkg-deb -f "$deb" Recommends)"
# No executable code in the shared content, and the content lives only in tavro-data.
[ -z "$(dpkg-deb -c "$datadeb" | grep -E '^-..x|/usr/games/')" ] || fail "tavro-data holds programs"
[ -z "$(dpkg-deb -c "$deb" | grep '/share/games/tavro/')" ] || fail "tavro holds content that belongs to tavro-data"
# Debian's checker on both packages: no error and no warning (informational tags are allowed;
# the packaged build of setup.sh package also clears the hardening ones).
lintian -EvIL +pedantic --fail-on error,warning --tag-display-limit 0 "$deb" "$datadeb" > lintian.log 2>&1 ||
  { grep -v '^N: ' lintian.log; fail "lintian reports errors or warnings (or failed)"; }

root="$dir/root"
dpkg -x "$deb" "$root" && dpkg -x "$datadeb" "$root" || fail "dpkg -x failed"
prefix="$root/usr"
share="$prefix/share"
installed="$share/games/tavro/data"
id=org.tavro.Tavro
for f in games/tavro games/tavro-pack share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man6/tavro.6.gz share/man/man1/tavro-pack.1.gz \
         share/doc/tavro/copyright share/doc/tavro/changelog.Debian.gz share/doc/tavro/README.md.gz \
         share/doc/tavro-data/copyright share/doc/tavro-data/changelog.Debian.gz \
         share/icons/hicolor/scalable/apps/$id.svg share/games/tavro/data/fonts/font1.tga \
         share/games/tavro/data/menu/mainmenu.tga share/games/tavro/data/sounds/themes/jazz.vag; do
  [ -f "$prefix/$f" ] || fail "the packages lack /usr/$f"
done
left="$(cd "$installed" && find . -iname '*.zbx' -o -name icons)"
[ -z "$left" ] || fail "the installed data holds working files or icons: $left"
for s in 16 24 32 48 64 128 256; do
  [ "$(identify -format '%wx%h' "$share/icons/hicolor/${s}x$s/apps/$id.png")" = "${s}x$s" ] || fail "no ${s}px icon"
done
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" > appstream.log 2>&1 ||
  { cat appstream.log; fail "appstreamcli rejects the metainfo"; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not launch $id.desktop"
entry="$share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $id.desktop"
grep -qx 'Exec=/usr/games/tavro' "$entry" && grep -qx 'Exec=/usr/games/tavro -G1' "$entry" &&
  grep -qx "Icon=$id" "$entry" && grep -qx 'Categories=Game;CardGame;' "$entry" &&
  grep -qx 'Name=Play in a window' "$entry" || fail "the desktop entry lacks its program, icon, actions or categories"
grep -qx "StartupWMClass=$id" "$entry" || fail "the desktop entry does not name the window class $id"
grep -qx "Path=${installed#"$root"}" "$entry" || fail "the desktop entry does not start in the installed content"
for m in man6/tavro.6.gz man1/tavro-pack.1.gz; do
  out="$(man --warnings -l "$share/man/$m" 2>&1 > /dev/null)"
  [ -z "$out" ] || fail "man reports on $m: $out"
done
# An install to another prefix (one with a blank) gets a menu entry that leads there.
other="$dir/other prefix"
cmake --install "$BUILD" --prefix "$other" --component game > install.log 2>&1 || { tail install.log; fail "cmake --install failed"; }
oentry="$other/share/applications/$id.desktop"
desktop-file-validate "$oentry" || fail "desktop-file-validate rejects the entry installed to $other"
grep -qxF "Exec=\"$other/games/tavro\"" "$oentry" && grep -qxF "Exec=\"$other/games/tavro\" -G1" "$oentry" &&
  grep -qxF "Path=$other/share/games/tavro/data" "$oentry" || { cat "$oentry"; fail "the entry installed to $other does not lead there"; }
"$prefix/games/tavro-pack" --help > /dev/null || fail "the installed tavro-pack does not run"
# --help and --version answer without a display and exit 0; the version is the package's.
DISPLAY= WAYLAND_DISPLAY= "$prefix/games/tavro" --help > help.txt 2>&1 || fail "tavro --help did not exit 0"
grep -q '^usage: tavro ' help.txt || fail "tavro --help printed no usage: $(head -3 help.txt)"
# The manual pages list the options, keys and commands --help lists: the tag of each .TP entry
# of a page's section, against the lines of --help's block set two columns in.
page_entries() {  # PAGE SECTION
  gzip -dc "$1" | awk -v s="$2" '/^\.SH/ { on = ($2 == s); next } on && prev == ".TP" { print } { prev = $0 }' |
    sed -E 's/\\f[BIRP]//g; s/\\-/-/g; s/\\c//g; s/^\.[BIR]{1,2} //; s/"//g'
}
help_entries() {  # FILE [HEADING]: the entry names of the block under HEADING, or of the whole text
  awk -v h="${2:-}" 'h == "" || $0 == h { on = 1; if (h != "") next } on && /^$/ && h != "" { on = 0 }
    on && /^  [^ ]/ { sub(/^  /, ""); sub(/  .*/, ""); print }' "$1"
}
options() { grep -oE -- '^(--[a-z]+|-[A-Z])' | sort -u; }
[ "$(page_entries "$share/man/man6/tavro.6.gz" OPTIONS | options)" = "$(help_entries help.txt | options)" ] ||
  fail "tavro(6) and tavro --help list other options: $(page_entries "$share/man/man6/tavro.6.gz" OPTIONS | options | tr '\n' ' ') / $(help_entries help.txt | options | tr '\n' ' ')"
[ -n "$(help_entries help.txt Keys:)" ] && [ "$(page_entries "$share/man/man6/tavro.6.gz" KEYS)" = "$(help_entries help.txt Keys:)" ] ||
  fail "tavro(6) and tavro --help list other keys: $(page_entries "$share/man/man6/tavro.6.gz" KEYS | tr '\n' '|') / $(help_entries help.txt Keys: | tr '\n' '|')"
"$prefix/games/tavro-pack" --help > pack-help.txt || fail "tavro-pack --help did not exit 0"
commands() { grep -oE '^[a-z][a-z0-9-]*' | sort -u; }
[ "$(page_entries "$share/man/man1/tavro-pack.1.gz" COMMANDS | commands)" = "$(help_entries pack-help.txt Commands: | commands)" ] ||
  fail "tavro-pack(1) and tavro-pack --help list other commands"
[ "$(DISPLAY= "$prefix/games/tavro" --version)" = "tavro ${version%-*}" ] || fail "tavro --version is not ${version%-*}"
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
cd "$dir/elsewhere" && exec "$prefix/games/tavro" "\$@"
EOF
TAVRO="$dir/run.sh"
chmod +x run.sh
read -r PW PH <<< "$(tga_size "$installed/menu/mainmenu.tga")"
read -r EW EH <<< "$(tga_size "$installed/menu/exit.tga")"
OX=$((400 - PW / 2)); OY=$((300 - PH / 2))

# tavro-headless frames of the same hand on the installed content.
mkdir refs && cp -r "$installed" refs/data
make_references "$BUILD/tavro-headless" "$dir/refs"

start_xvfb
start -G1
[ "$WW" = 800 ] && [ "$WH" = 600 ] || fail "client area ${WW}x${WH}, expected 800x600"
# The installed game's window is the menu entry's: its class, and an icon of its own.
[ "$(xprop -id "$win" WM_CLASS)" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] ||
  fail "the window's class is not the entry's $id: $(xprop -id "$win" WM_CLASS)"
xprop -id "$win" -notype 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 64, 64, ' || fail "the installed game's window has no icon"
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
close_first_panel
play_tavro_hand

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
