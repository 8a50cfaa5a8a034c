#!/usr/bin/env bash
# House rules of the source tree: only src/platform touches the OS or SDL, game code calls no
# rand/time/fopen of its own, and no include points upward in the layer order.
set -u
SRC="$2/src"
status=0
# OS and SDL headers, and the C library's own randomness, clock and files, outside src/platform.
hits=$(grep -rnE '#include *<(SDL[^>]*|unistd\.h|fcntl\.h|dirent\.h|sys/[^>]*|windows\.h|pthread\.h|dlfcn\.h)>|\b(s?rand|time|fopen|fclose|opendir|getenv)[[:space:]]*\(' \
  "$SRC" --include='*.cpp' --include='*.h' | grep -v "^$SRC/platform/" | grep -vE '//.*\b(rand|time|fopen)\b')
if [ -n "$hits" ]; then echo "OS calls or headers outside src/platform:"; echo "$hits"; status=1; fi
# The shared files directly in src/platform build for every OS: OS headers only in its subfolders.
shared=$(grep -nE '#include *<(unistd\.h|fcntl\.h|dirent\.h|signal\.h|strings\.h|sys/[^>]*|windows\.h|pthread\.h|dlfcn\.h)>' \
  "$SRC"/platform/*.cpp "$SRC"/platform/*.h)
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
