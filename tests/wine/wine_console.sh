#!/usr/bin/env bash
# tavro.exe --help and --version under Wine print the Linux build's texts (the same program name;
# the help's closing paragraph names the Windows data folders instead of the XDG ones) and exit 0: into a file they are redirected to, and into the console of a shell that starts
# the windows-subsystem program the way Windows does, without its standard handles or without
# its console (tests/wine/run_detached.c), read back from a tmux pane as a person sees it.
#   bash tests/wine/wine_console.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"
wine_args "$@" tavro run_detached.exe
need tmux
wine_test_folder
fail() { echo "FAIL: $*"; exit 1; }
wine_setup "$WIN"
unset DISPLAY WAYLAND_DISPLAY  # nothing here may open a window
cp "$WIN/tavro.exe" "$WIN/run_detached.exe" .
# The text without carriage returns, trailing blanks and trailing empty lines, and without the
# help's paragraph on the data folders.
plain() {
  tr -d '\r' < "$1" | sed -e 's/[[:space:]]*$//' -e '/^The game uses/,$d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}
# The help's paragraph on the data folders is the Windows one.
windows_folders() {
  [ "$option" = --help ] || return 0
  tr -d '\r\n' < "$1" | grep -qF 'reads %LOCALAPPDATA%\Tavro\data over the' || fail "$2: the help does not name %LOCALAPPDATA%\\Tavro\\data"
}
for option in --help --version; do
  "$LINUX/tavro" "$option" > expected.txt || fail "the Linux tavro $option failed"
  [ -s expected.txt ] || fail "the Linux tavro printed nothing for $option"

  timeout 60 wine tavro.exe "$option" > out.txt 2>/dev/null
  rc=$?
  [ "$rc" = 0 ] || fail "tavro.exe $option into a file: exit code $rc"
  diff <(plain expected.txt) <(plain out.txt) || fail "tavro.exe $option into a file is not the Linux text"
  windows_folders out.txt "into a file"

  for start in nohandles detached; do
    rm -f rc.txt screen.txt
    tmux -S tmux.sock new-session -d -x 120 -y 60 \
      "timeout 60 wine run_detached.exe $start tavro.exe $option; echo \$? > rc.txt; sleep 300"
    for _ in $(seq 700); do [ -s rc.txt ] && break; sleep 0.1; done
    tmux -S tmux.sock capture-pane -p > screen.txt
    tmux -S tmux.sock kill-server
    [ -s rc.txt ] || fail "tavro.exe $option started $start did not end"
    [ "$(cat rc.txt)" = 0 ] || fail "tavro.exe $option started $start: exit code $(cat rc.txt)"
    diff <(plain expected.txt) <(plain screen.txt) || fail "tavro.exe $option started $start: the console does not show the Linux text"
    windows_folders screen.txt "started $start"
  done
done
echo ok
