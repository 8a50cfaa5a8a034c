#!/usr/bin/env bash
# What Explorer and the loader read from tavro.exe, checked with the toolchain's objdump: the PE
# subsystem version (6.2, Windows 8: the oldest system whose calls it makes), the icon group of
# nine sizes, the version information (its copyright the licence's), and the manifest (Windows
# 10/11, per-monitor-v2 DPI awareness, common controls 6, long paths).
#   bash tests/wine/exe_resources.sh WIN_BUILD SOURCE_DIR LINUX_BUILD
set -u
EXE="$1/tavro.exe"
[ -f "$EXE" ] || { echo "tavro.exe not built"; exit 77; }
OBJDUMP=x86_64-w64-mingw32-objdump
command -v "$OBJDUMP" >/dev/null || { echo "$OBJDUMP missing"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
header="$("$OBJDUMP" -p "$EXE")"
field() { awk -v f="$1" '$1 == f { print $2 }' <<< "$header"; }
[ "$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)" = 6.2 ] ||
  fail "subsystem version $(field MajorSubsystemVersion).$(field MinorSubsystemVersion), expected 6.2"
[ "$(field MajorOSystemVersion).$(field MinorOSystemVersion)" = 6.2 ] || fail "OS version is not 6.2"
# The resource types at the top of the directory, each with its number of entries.
types="$(sed -n '/The .rsrc Resource Directory section/,$p' <<< "$header" |
  awk '/^[0-9a-f]+  Type Table/ { top = 1; next } top && /^[0-9a-f]+   Entry: ID:/ { id = $4; sub(",", "", id); next }
       top && id != "" && /Name Table/ { for (i = 1; i <= NF; i++) if ($i == "IDs:") print id, $(i + 1); id = "" }')"
grep -qx '0x000003 9' <<< "$types" || fail "not nine icon images: $(tr '\n' ' ' <<< "$types")"
for t in 0x00000e 0x000010 0x000018; do
  grep -q "^$t " <<< "$types" || fail "resource type $t (group icon, version, manifest) missing: $(tr '\n' ' ' <<< "$types")"
done
text="$(strings -a "$EXE")"
wide="$(strings -a -el "$EXE")"
copyright="$(grep -m1 '^Copyright ' "$2/LICENSE")"
for s in ProductName FileDescription "Tavro card games" 1.0.0 tavro.exe "$copyright"; do
  grep -qF "$s" <<< "$wide" || fail "the version information lacks \"$s\""
done
for s in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2' \
  '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
  '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'; do
  grep -qF "$s" <<< "$text" || fail "the manifest lacks $s"
done
echo ok
