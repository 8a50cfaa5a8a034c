#!/usr/bin/env bash
# The Windows installer's round trip under Wine: built twice (the same bytes), installed silently
# for all users into Program Files with its Start menu shortcut and Apps & features entry; the
# installed game started from the shortcut's target and working folder plays a hand and saves
# into %LOCALAPPDATA%\Tavro, leaving the installed files as they were; the silent uninstall
# removes the program, its shortcut and entry and keeps the player's folder. Then the same for
# the current user (no Program Files) with the desktop shortcut.
#   bash tests/wine/wine_install.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@" tavro-headless
source "$SRC/tests/scripts/play_steps.bash"
need import convert makensis zip
wine_window_test
fail() { window_fail wine_install "$@"; }
# The display first: Wine's server keeps the desktop of the first program it runs.
start_xvfb 1024x768
drive="$WINEPREFIX/drive_c"
unix_of() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
local_app="$(unix_of "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")"
[ -d "$local_app" ] || fail "no %LOCALAPPDATA% in the prefix"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavro'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavro'
# What an earlier, failed run may have left in the shared prefix.
rm -rf "$drive/Program Files/Tavro" "$local_app/Programs/Tavro" "$local_app/Tavro"
find "$drive" -name Tavro.lnk -delete 2>/dev/null
rm -f "$drive"/users/*/Desktop/Tavro.lnk
for key in "$uninstall_key" "$user_key" 'HKLM\Software\Tavro' 'HKCU\Software\Tavro'; do
  wine reg delete "$key" /f >/dev/null 2>&1
done

# One date for both builds, whatever is committed meanwhile.
export SOURCE_DATE_EPOCH="$(git -C "$SRC" log -1 --format=%ct 2>/dev/null || date +%s)"
bash "$SRC/scripts/package_windows.sh" "$WIN" "$LINUX" a.zip setup.exe >/dev/null 2>&1 || fail "building the installer failed"
bash "$SRC/scripts/package_windows.sh" "$WIN" "$LINUX" b.zip again.exe >/dev/null 2>&1 || fail "building it again failed"
cmp -s setup.exe again.exe || fail "two builds of the installer differ"
cmp -s a.zip b.zip || fail "two builds of the zip differ"

# shortcuts: the Tavro.lnk files anywhere in the prefix
# (Wine links each user's Desktop into the HOME the prefix was made with: that link is looked into, never walked.)
shortcuts() {
  { find "$drive" -name Tavro.lnk 2>/dev/null
    for d in "$drive"/users/*/Desktop; do [ -f "$d/Tavro.lnk" ] && echo "$d/Tavro.lnk"; done; } | sort -u
}
# listing FOLDER: every file with its checksum
listing() { (cd "$1" && find . -type f -exec md5sum {} + | sort -k2); }

# ---- all users --------------------------------------------------------------------------------
timeout 120 wine setup.exe /S /AllUsers >/dev/null 2>&1
timeout 120 wineserver -w
inst="$drive/Program Files/Tavro"
[ -f "$inst/tavro.exe" ] && [ -f "$inst/README.txt" ] && [ -f "$inst/data/menu/mainmenu.tga" ] &&
  [ -f "$inst/uninstall.exe" ] || fail "the silent install did not put the game into Program Files"
lnk="$(shortcuts | grep -i 'ProgramData/Microsoft/Windows/Start Menu/Programs/Tavro.lnk')"
[ -n "$lnk" ] || fail "no Start menu shortcut for all users (found: $(shortcuts))"
strings -el "$lnk" | grep -qi 'Program Files\\Tavro\\tavro.exe' || fail "the shortcut does not lead to the installed tavro.exe"
wine reg query "$uninstall_key" /v DisplayVersion 2>/dev/null | grep -q '1\.0\.0' ||
  fail "no Apps & features entry with the version"
wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -qi 'uninstall.exe' ||
  fail "the Apps & features entry names no uninstaller"
before="$(listing "$inst")"
# The frames tavro-headless draws for the checked hand, from the installed content.
mkdir ref && cp -r "$inst/data" ref/
make_references "$LINUX/tavro-headless" "$dir/ref"

read -r PW PH <<< "$(tga_size "$inst/data/menu/mainmenu.tga")"
OX=$((400 - PW / 2)); OY=$((300 - PH / 2))
# As the shortcut starts it: the installed tavro.exe in its own folder (stderr kept outside it).
cd "$inst"
timeout -k 5 "${WINE_LIMIT:-300}" wine ./tavro.exe -G1 2> "$dir/err.txt" &
pid=$!
cd "$dir"
wait_window
xdotool windowfocus --sync "$win" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$win")"
WX=$X; WY=$Y
wait_first_panel
close_first_panel
play_tavro_hand
read -r EW EH <<< "$(tga_size "$inst/data/menu/exit.tga")"
key Escape
panel_open || fail "Escape did not open the panel"
click $((OX + 353 + EW / 2)) $((OY + 353 + EH / 2))
finish "Exit"
[ "$(listing "$inst")" = "$before" ] || fail "the game wrote into its installed folder: $(diff <(echo "$before") <(listing "$inst") | head -5)"
saved="$(find "$local_app/Tavro/data" -type f 2>/dev/null | wc -l)"
find "$local_app/Tavro/data" -ipath '*sounds/themes/theme.zbx' 2>/dev/null | grep -q . ||
  fail "no music working copy saved into %LOCALAPPDATA%\\Tavro\\data ($saved files there)"

timeout 120 wine "$inst/uninstall.exe" /S >/dev/null 2>&1
timeout 120 wineserver -w  # the uninstaller runs on from a copy of itself
[ ! -e "$inst" ] || fail "the uninstall left $(cd "$inst" && find . | head -5 | tr '\n' ' ')"
[ -z "$(shortcuts)" ] || fail "the uninstall left the shortcut $(shortcuts)"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall left its Apps & features entry"
[ -n "$(find "$local_app/Tavro/data" -type f 2>/dev/null)" ] || fail "the uninstall removed the player's folder"

# ---- the current user, with the desktop shortcut ------------------------------------------------
timeout 120 wine setup.exe /S /CurrentUser /Desktop >/dev/null 2>&1
timeout 120 wineserver -w
mine="$local_app/Programs/Tavro"
[ -f "$mine/tavro.exe" ] && [ -f "$mine/data/menu/mainmenu.tga" ] || fail "/CurrentUser did not install into %LOCALAPPDATA%\\Programs"
[ ! -e "$inst" ] || fail "/CurrentUser installed into Program Files"
shortcuts | grep -qi 'AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavro.lnk' ||
  fail "no Start menu shortcut of the current user (found: $(shortcuts))"
shortcuts | grep -qi '/Desktop/Tavro.lnk' || fail "/Desktop made no desktop shortcut (found: $(shortcuts))"
wine reg query "$user_key" /v DisplayVersion 2>/dev/null | grep -q '1\.0\.0' || fail "no Apps & features entry of the current user"
timeout 120 wine "$mine/uninstall.exe" /S /CurrentUser >/dev/null 2>&1
timeout 120 wineserver -w
[ ! -e "$mine" ] || fail "the current user's uninstall left $mine"
[ -z "$(shortcuts)" ] || fail "the current user's uninstall left $(shortcuts)"
wine reg query "$user_key" >/dev/null 2>&1 && fail "the current user's uninstall left its entry"
[ -n "$(find "$local_app/Tavro/data" -type f 2>/dev/null)" ] || fail "the uninstall removed the player's folder"
rm -rf "$local_app/Tavro"
echo ok
