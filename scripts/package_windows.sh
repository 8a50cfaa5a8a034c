#!/usr/bin/env bash
# Packs the Windows game into one zip (and, given a second name, its installer): tavro.exe, the data folder made by the Linux tavro-mkdata, README.txt, LICENSE.txt.
#   bash scripts/package_windows.sh WIN_BUILD LINUX_BUILD OUT.zip [SETUP.exe]
# tavro.exe (stripped), README.txt and LICENSE.txt (both with CRLF) sit at the top of the zip,
# data/ beside them; entries are in a fixed order and dated to the last commit, so the same
# sources give the same zip. The installer (makensis, packaging/windows/tavro.nsi) holds the same
# files, dated the same way, and the pictures of its welcome and finish pages, drawn by
# tavro-mkdata --only wizard.
set -euo pipefail
if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: bash scripts/package_windows.sh WIN_BUILD LINUX_BUILD OUT.zip [SETUP.exe]" >&2
  exit 2
fi
win="$1"; linux="$2"; out="$3"; setup="${4:-}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -f "$win/tavro.exe" ] || { echo "package_windows: no $win/tavro.exe (build it first)" >&2; exit 1; }
[ -x "$linux/tavro-mkdata" ] || { echo "package_windows: no $linux/tavro-mkdata (build it first)" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
out="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"
if [ -n "$setup" ]; then
  command -v makensis >/dev/null || { echo "package_windows: makensis not found (Debian package nsis)" >&2; exit 1; }
  mkdir -p "$(dirname "$setup")"
  setup="$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")"
fi
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/files"
# Dated to SOURCE_DATE_EPOCH when set, else to the last commit (the strip's PE time stamp, the
# zip's entries, the installer's files), else to now.
epoch="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}"
SOURCE_DATE_EPOCH="$epoch" x86_64-w64-mingw32-strip -o "$stage/files/tavro.exe" "$win/tavro.exe"
# A fresh folder: never the working copies or high scores of a data/ someone has played with.
"$linux/tavro-mkdata" --out "$stage/files/data" >/dev/null
sed 's/$/\r/' "$root/scripts/windows/README.txt" > "$stage/files/README.txt"
sed 's/$/\r/' "$root/LICENSE" > "$stage/files/LICENSE.txt"
rm -f "$out"
(
  cd "$stage/files"
  find . -exec touch -h -d "@$epoch" {} +
  { echo tavro.exe; echo README.txt; echo LICENSE.txt; find data -type f | LC_ALL=C sort; } |
    TZ=UTC zip -q -X -D -9 "$out" -@
)
echo "wrote $out"
if [ -n "$setup" ]; then
  version="$(sed -n 's/^project(Tavro VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt" | head -1)"
  copyright="$(grep -m1 '^Copyright ' "$root/LICENSE")"
  "$linux/tavro-mkdata" --only wizard --out "$stage/art" >/dev/null
  for dpi in 96 144 192; do
    [ -s "$stage/art/installer/wizard$dpi.bmp" ] || { echo "package_windows: tavro-mkdata drew no wizard$dpi.bmp" >&2; exit 1; }
  done
  rm -f "$setup"
  SOURCE_DATE_EPOCH="$epoch" makensis -V2 -INPUTCHARSET UTF8 -DSTAGE="$stage/files" -DART="$stage/art/installer" \
    -DVERSION="$version" -DCOPYRIGHT="$copyright" -DOUTFILE="$setup" "$root/packaging/windows/tavro.nsi" >&2
  echo "wrote $setup"
fi
