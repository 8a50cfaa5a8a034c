#!/usr/bin/env bash
# The Windows installer's round trip under Wine: built twice (the same bytes), installed silently
# for all users into Program Files with its licence, Start menu shortcut and Apps & features
# entry; the installed game started from the shortcut's target and working folder plays a hand
# and saves into %LOCALAPPDATA%\Tavro, leaving the installed files as they were. A second install
# of that scope upgrades it in its folder. An install for the current user (no Program Files,
# with the desktop shortcut) removes the one for all users first, and an install for all users
# then removes the current user's: one copy, one shortcut and one entry each time. The silent
# uninstall removes the program, its shortcut and entry and keeps the player's folder.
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
sed 's/$/\r/' "$SRC/LICENSE" | cmp -s - "$inst/LICENSE.txt" || fail "no LICENSE.txt (the MIT text, CRLF) in the install folder"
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

# Installed again for all users: the same folder, its old content replaced, one of everything.
echo stale > "$inst/data/stale.txt"
timeout 120 wine setup.exe /S >/dev/null 2>&1
timeout 120 wineserver -w
[ -f "$inst/tavro.exe" ] && [ ! -e "$inst/data/stale.txt" ] || fail "the second install for all users did not replace the first in its folder"
[ "$(shortcuts | wc -l)" = 1 ] || fail "not one shortcut after the upgrade: $(shortcuts)"

# ---- the current user, with the desktop shortcut: the copy for all users goes first -------------
timeout 120 wine setup.exe /S /CurrentUser /Desktop >/dev/null 2>&1
timeout 120 wineserver -w
mine="$local_app/Programs/Tavro"
[ -f "$mine/tavro.exe" ] && [ -f "$mine/data/menu/mainmenu.tga" ] && [ -f "$mine/LICENSE.txt" ] ||
  fail "/CurrentUser did not install into %LOCALAPPDATA%\\Programs"
[ ! -e "$inst" ] || fail "the install for all users stayed beside the current user's: $(cd "$inst" && find . | head -3 | tr '\n' ' ')"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the Apps & features entry for all users stayed"
shortcuts | grep -qi 'AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavro.lnk' ||
  fail "no Start menu shortcut of the current user (found: $(shortcuts))"
shortcuts | grep -qi '/Desktop/Tavro.lnk' || fail "/Desktop made no desktop shortcut (found: $(shortcuts))"
[ "$(shortcuts | wc -l)" = 2 ] || fail "shortcuts beside the current user's two: $(shortcuts)"
wine reg query "$user_key" /v DisplayVersion 2>/dev/null | grep -q '1\.0\.0' || fail "no Apps & features entry of the current user"

# ---- all users again: now the current user's copy goes first --------------------------------------
timeout 120 wine setup.exe /S /AllUsers >/dev/null 2>&1
timeout 120 wineserver -w
[ -f "$inst/tavro.exe" ] || fail "the second install for all users is not in Program Files"
[ ! -e "$mine" ] || fail "the current user's install stayed beside the one for all users: $(cd "$mine" && find . | head -3 | tr '\n' ' ')"
wine reg query "$user_key" >/dev/null 2>&1 && fail "the current user's Apps & features entry stayed"
[ "$(shortcuts)" = "$lnk" ] || fail "not the one Start menu shortcut for all users: $(shortcuts)"
[ -n "$(find "$local_app/Tavro/data" -type f 2>/dev/null)" ] || fail "removing the current user's copy removed the player's folder"

timeout 120 wine "$inst/uninstall.exe" /S >/dev/null 2>&1
timeout 120 wineserver -w  # the uninstaller runs on from a copy of itself
[ ! -e "$inst" ] || fail "the uninstall left $(cd "$inst" && find . | head -5 | tr '\n' ' ')"
[ -z "$(shortcuts)" ] || fail "the uninstall left the shortcut $(shortcuts)"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall left its Apps & features entry"
[ -n "$(find "$local_app/Tavro/data" -type f 2>/dev/null)" ] || fail "the uninstall removed the player's folder"
rm -rf "$local_app/Tavro"
echo ok
