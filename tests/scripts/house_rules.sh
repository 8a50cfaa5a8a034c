#!/usr/bin/env bash
# House rules of the source tree: only src/platform touches the OS or SDL, game code calls no
# rand/time/fopen of its own, and no include points upward in the layer order.
set -u
SRC="$2/src"
status=0
# OS and SDL headers, and the C library's own randomness, clock and files, outside src/platform.
# Windows headers in any letter case: windows.h and the win*.h family, the *api.h headers
# (fileapi.h, synchapi.h, dwmapi.h, ...), multimedia, DirectX, COM and shell headers, and the
# C runtime's io.h, direct.h, process.h, conio.h and tchar.h.
posix='SDL[^>]*|unistd\.h|fcntl\.h|dirent\.h|sys/[^>]*|pthread\.h|dlfcn\.h|signal\.h|strings\.h'
windows='win[a-z0-9_]*\.h|[a-z0-9_]*api\.h|mmsystem\.h|mmreg\.h|mmdeviceapi\.h|audioclient\.h|dsound\.h|ddraw\.h|d3d[^>]*|dxgi[^>]*'
windows="$windows"'|objbase\.h|combaseapi\.h|ole2\.h|shlobj\.h|shellapi\.h|shlwapi\.h|commctrl\.h|versionhelpers\.h|io\.h|direct\.h|process\.h|conio\.h|tchar\.h'
hits=$(grep -rniE "#include *<($posix|$windows)>" "$SRC" --include='*.cpp' --include='*.h' | grep -v "^$SRC/platform/"
  grep -rnE '\b(s?rand|time|fopen|_wfopen|fclose|opendir|getenv|_wgetenv)[[:space:]]*\(' "$SRC" --include='*.cpp' --include='*.h' |
    grep -v "^$SRC/platform/" | grep -vE '//.*\b(rand|time|fopen)\b')
if [ -n "$hits" ]; then echo "OS calls or headers outside src/platform:"; echo "$hits"; status=1; fi
# The shared files directly in src/platform build for every OS: OS headers only in its subfolders.
shared=$(grep -niE "#include *<($posix|$windows)>" "$SRC"/platform/*.cpp "$SRC"/platform/*.h)
if [ -n "$shared" ]; then echo "OS headers in the shared platform files:"; echo "$shared"; status=1; fi
# Layers, lowest first; a module may include its own layer and those below it.
rank() {
  case "$1" in
    platform) echo 0 ;; shell) echo 1 ;; gfx) echo 2 ;; display) echo 3 ;; sound) echo 4 ;;
    scene|cards) echo 5 ;; games) echo 6 ;; frontend) echo 7 ;; app) echo 8 ;; *) echo 9 ;;
  esac
}
while IFS= read -r line; do
  file="${line%%:*}"
  mod="${file#"$SRC/"}"; mod="${mod%%/*}"
  inc="$(sed -nE 's/.*#include *"([a-z_]+)\/.*/\1/p' <<< "${line#*:}")"
  [ -n "$inc" ] || continue
  if [ "$(rank "$inc")" -gt "$(rank "$mod")" ] || { [ "$mod" = platform ] && [ "$inc" != platform ]; }; then
    echo "upward include: $line"; status=1
  fi
done < <(grep -rn '#include "' "$SRC" --include='*.cpp' --include='*.h' | grep -v "^$SRC/main.cpp")
# scene and cards stand side by side: neither includes the other, except that the scene's trail
# jitter draws from the program's one generator, which lives with the cards.
side=$(grep -rnE '#include "(scene|cards)/' "$SRC/scene" "$SRC/cards" | grep -v '"cards/random.h"' |
  grep -E "^$SRC/scene/[^:]*:.*\"cards/|^$SRC/cards/[^:]*:.*\"scene/")
if [ -n "$side" ]; then echo "scene and cards include each other:"; echo "$side"; status=1; fi
[ $status = 0 ] && echo ok
exit $status
