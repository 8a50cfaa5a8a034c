#!/usr/bin/env bash
# The Windows installer's pages under Wine, gone through as a person does: it opens on a welcome
# page with the game's own picture (tavro-mkdata --only wizard); a licence page shows the MIT text
# and asks for nothing to be accepted; every component has a description of its own; the finish
# page shows the same picture, offers to start the game and leaves "Show Readme" unticked, which
# opens README.txt in Notepad. A second install for all users beside the first (just for the
# user) asks first and removes the first; the uninstaller's confirm page says that high scores and
# working copies stay in %LOCALAPPDATA%\Tavro, and where that is. TAVRO_INSTALLER_SHOTS=FOLDER
# keeps a screenshot of every page there.
#   bash tests/wine/wine_installer_pages.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@"
[ -f "$WIN/dialog_texts.exe" ] || { echo "dialog_texts.exe not built"; exit 77; }
need import convert compare makensis zip
wine_window_test
fail() { window_fail wine_installer_pages "$@"; }
start_xvfb 1024x768
drive="$WINEPREFIX/drive_c"
unix_of() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
local_win="$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')"
local_app="$(unix_of "$local_win")"
[ -d "$local_app" ] || fail "no %LOCALAPPDATA% in the prefix"
all_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavro'
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavro'
inst="$drive/Program Files/Tavro"
mine="$local_app/Programs/Tavro"
# What an earlier, failed run may have left in the shared prefix.
rm -rf "$inst" "$mine" "$local_app/Tavro"
find "$drive" -name Tavro.lnk -delete 2>/dev/null
for key in "$all_key" "$user_key" 'HKLM\Software\Tavro' 'HKCU\Software\Tavro'; do
  wine reg delete "$key" /f >/dev/null 2>&1
done
bash "$SRC/scripts/package_windows.sh" "$WIN" "$LINUX" tavro.zip setup.exe >/dev/null 2>&1 || fail "building the installer failed"
"$LINUX/tavro-mkdata" --only wizard --out art >/dev/null || fail "tavro-mkdata drew no installer picture"

# texts TITLE: the controls of the windows titled TITLE (dialog_texts list), into page.txt
texts() { wine "$WIN/dialog_texts.exe" list "$1" 2>/dev/null | tr -d '\r' > page.txt; }
# wait_text TITLE TEXT: until a control of a window titled TITLE shows TEXT (a fixed string)
wait_text() {
  for _ in $(seq 200); do
    texts "$1"
    awk -F'\t' -v t="$2" 'index($NF, t) { found = 1 } END { exit !found }' page.txt && return 0
    sleep 0.2
  done
  return 1
}
# press TITLE TEXT: a click in the middle of the button labelled TEXT
press() {
  local at
  texts "$1"
  at="$(awk -F'\t' -v t="$2" '$1 == "Button" && $NF == t && $3 == 1 { split($2, r, " "); print int(r[1] + r[3] / 2), int(r[2] + r[4] / 2); exit }' page.txt)"
  [ -n "$at" ] || fail "no button \"$2\" in \"$1\""
  xdotool mousemove $at sleep 0.1 click 1 sleep 0.2
}
# control CLASS TEXT: the page.txt line of the control of that class whose text is TEXT
control() { awk -F'\t' -v c="$1" -v t="$2" '$1 == c && $NF == t { print; exit }' page.txt; }
keep() {  # keep NAME: the screen, into the shots folder when one is asked for
  shot
  [ -n "${TAVRO_INSTALLER_SHOTS:-}" ] && mkdir -p "$TAVRO_INSTALLER_SHOTS" && cp cur.png "$TAVRO_INSTALLER_SHOTS/$1.png"
  return 0
}
# The picture down the left of a welcome or finish page (the widest empty static) is the
# installer's own art, stretched to the control as the page does.
picture_is_ours() {
  local rect
  rect="$(awk -F'\t' '$1 == "Static" && $NF == "" { split($2, r, " "); if (r[3] >= 100 && r[4] >= 200) { print $2; exit } }' page.txt)"
  [ -n "$rect" ] || fail "$1 has no picture"
  read -r x y w h <<< "$rect"
  shot
  convert cur.png -crop "${w}x$h+$x+$y" +repage shown.png
  convert art/installer/wizard96.bmp -resize "${w}x$h!" ours.png
  local rmse
  rmse="$(compare -metric RMSE shown.png ours.png null: 2>&1 | sed 's/.*(\(.*\))/\1/')"
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.06) }' || fail "$1 does not show the installer's picture (RMSE $rmse)"
}

# ---- the first install, just for the user ---------------------------------------------------
wine_start setup.exe
wait_text "Tavro Setup" "Welcome to Tavro Setup" || fail "the installer does not open on its welcome page"
keep welcome
picture_is_ours "the welcome page"
press "Tavro Setup" "&Next >"
wait_text "Tavro Setup" "License Agreement" || fail "no licence page after the welcome page"
keep licence
licence="$(awk -F'\t' '$1 ~ /^RichEdit/ { print $NF; exit }' page.txt)"
expected="$(awk '{ printf "%s%s", (NR > 1 ? "\\n" : ""), $0 }' "$SRC/LICENSE")"
[ "${licence%\\n}" = "$expected" ] || fail "the licence page does not show LICENSE: ${licence:0:120}"
[ -z "$(control Button "I &Agree")" ] || fail "the licence page asks for the MIT licence to be accepted"
press "Tavro Setup" "&Next >"
wait_text "Tavro Setup" "Choose Users" || fail "no choice of users after the licence"
keep users
press "Tavro Setup" "Install just for me"
press "Tavro Setup" "&Next >"
wait_text "Tavro Setup" "Choose Install Location" || fail "no folder page"
press "Tavro Setup" "&Next >"
wait_text "Tavro Setup" "Choose Components" || fail "no components page"
tree="$(awk -F'\t' '$1 == "SysTreeView32" { print $2 "\t" $5; exit }' page.txt)"
[ -n "$tree" ] || fail "the components page has no list"
read -r tx ty tw th ih count <<< "$(tr '\t' ' ' <<< "$tree")"
[ "$count" -ge 2 ] || fail "the components page lists $count components"
# The description box shows the placeholder until the pointer is over a component.
placeholder="Position your mouse over a component to see its description."
box="$(awk -F'\t' -v p="$placeholder" '$1 == "Static" && $NF == p { print $2; exit }' page.txt)"
[ -n "$box" ] || fail "the components page has no description box"
descriptions=""
xdotool windowfocus --sync "$(xdotool search --name '^Tavro Setup' | head -1)" 2>/dev/null
for i in $(seq 0 $((count - 1))); do
  said=""
  for _ in $(seq 10); do
    # A pointer that comes from the list's empty end and moves along the item's name, as a hand's does.
    xdotool mousemove $((tx + 30)) $((ty + ih * count + ih)) sleep 0.1
    for step in 0 4 8 12; do xdotool mousemove $((tx + 30 + step)) $((ty + ih * i + ih / 2)) sleep 0.05; done
    sleep 0.2
    texts "Tavro Setup"
    said="$(awk -F'\t' -v b="$box" '$1 == "Static" && $2 == b { print $NF; exit }' page.txt)"
    [ -n "$said" ] && [ "$said" != "$placeholder" ] && ! grep -qxF -- "$said" <<< "$descriptions" && break
  done
  keep "components$i"
  [ -n "$said" ] && [ "$said" != "$placeholder" ] && ! grep -qxF -- "$said" <<< "$descriptions" ||
    fail "component $((i + 1)) of $count has no description of its own: \"$said\""
  descriptions+="$said"$'\n'
done
press "Tavro Setup" "&Install"
wait_text "Tavro Setup" "Completing Tavro Setup" || {
  press "Tavro Setup" "&Next >" 2>/dev/null
  wait_text "Tavro Setup" "Completing Tavro Setup" || fail "the install did not reach the finish page"
}
keep finish
picture_is_ours "the finish page"
run="$(control Button "&Run Tavro")"
readme="$(control Button "&Show Readme")"
[ -n "$run" ] && [ -n "$readme" ] || fail "the finish page lacks Run Tavro or Show Readme"
[ "$(cut -f4 <<< "$run")" = 1 ] || fail "Run Tavro is not ticked"
[ "$(cut -f4 <<< "$readme")" = 0 ] || fail "Show Readme is ticked"
press "Tavro Setup" "&Run Tavro"
press "Tavro Setup" "&Show Readme"
press "Tavro Setup" "&Finish"
notepad="$(first_output 100 xdotool search --name 'README.*Notepad')"
[ -n "$notepad" ] || fail "Show Readme opened no Notepad with README.txt"
keep readme
wait "$pid"; pid=""
wineserver -k 2>/dev/null; sleep 1
[ -f "$mine/tavro.exe" ] && [ -f "$mine/LICENSE.txt" ] || fail "the install just for the user is not in $mine"
mkdir -p "$local_app/Tavro/data" && echo scores > "$local_app/Tavro/data/hscore.zbx"

# ---- a second install for all users: it offers to remove the first, which goes ----------------
wine_start setup.exe
wait_text "Tavro Setup" "Welcome to Tavro Setup" || fail "the second install does not open"
press "Tavro Setup" "&Next >"
wait_text "Tavro Setup" "License Agreement" || fail "no licence page in the second install"
press "Tavro Setup" "&Next >"
wait_text "Tavro Setup" "Choose Users" || fail "no choice of users in the second install"
press "Tavro Setup" "Install for anyone using this computer"
press "Tavro Setup" "&Next >"
wait_text "Tavro Setup" "already installed just for you" || fail "no word of the install just for the user"
keep offer
grep -qF "$(winepath -w "$mine" 2>/dev/null | tr -d '\r')" page.txt || fail "the offer does not say where the earlier install is"
press "Tavro Setup" "&Yes"
wait_text "Tavro Setup" "Choose Install Location" || fail "no folder page after the removal"
press "Tavro Setup" "&Next >"
wait_text "Tavro Setup" "Choose Components" || fail "no components page in the second install"
press "Tavro Setup" "&Install"
wait_text "Tavro Setup" "Completing Tavro Setup" || fail "the second install did not finish"
press "Tavro Setup" "&Run Tavro"
press "Tavro Setup" "&Finish"
wait "$pid"; pid=""
wineserver -w
[ -f "$inst/tavro.exe" ] || fail "the second install is not in Program Files"
[ ! -e "$mine" ] || fail "the install just for the user stayed: $(cd "$mine" && find . | head -3 | tr '\n' ' ')"
wine reg query "$user_key" >/dev/null 2>&1 && fail "the user's Apps & features entry stayed"
[ "$(find "$drive" -name Tavro.lnk | wc -l)" = 1 ] || fail "not one Start menu shortcut: $(find "$drive" -name Tavro.lnk)"

# ---- the uninstaller says what stays, and where ---------------------------------------------
wine_start "$inst/uninstall.exe"
wait_text "Tavro Uninstall" "will be removed from the folder below" || fail "no confirm page in the uninstaller"
keep uninstall
grep -qF '%LOCALAPPDATA%\Tavro' page.txt || fail "the confirm page does not name %LOCALAPPDATA%\\Tavro"
grep -qF "$local_win\\Tavro" page.txt || fail "the confirm page does not say where that is ($local_win\\Tavro)"
press "Tavro Uninstall" "&Uninstall"
wait_text "Tavro Uninstall" "Uninstallation Complete" || fail "the uninstall did not complete"
press "Tavro Uninstall" "&Close"
wait "$pid"; pid=""
wineserver -w
[ ! -e "$inst" ] || fail "the uninstall left $(cd "$inst" && find . | head -5 | tr '\n' ' ')"
[ -f "$local_app/Tavro/data/hscore.zbx" ] || fail "the uninstall removed the player's folder"
rm -rf "$local_app/Tavro"
echo ok
