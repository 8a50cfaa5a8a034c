#!/usr/bin/env bash
# Makes docs/table.png, the README's picture of the table: tavro-headless plays the default
# content (a fresh data/ from tavro-mkdata) to a Tavro hand with three cards turned over.
#   bash scripts/docs_picture.sh [BUILD_DIR]   (default build/; builds the two programs there)
# The frame is the same on every run. With python3 the PNG is recompressed (same pixels).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
[ -f "$BUILD/build.ninja" ] || { echo "no configured build in $BUILD (see README: Set-up)" >&2; exit 1; }
ninja -C "$BUILD" tavro-headless tavro-mkdata >/dev/null
BUILD="$(cd "$BUILD" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$BUILD/tavro-mkdata" --out data >/dev/null
# The panel is open at start; a right click closes it; the deal runs; three grid cards are
# chosen and turned over with DEAL.
cat > session.txt <<'SCRIPT'
@frame 6 move 600 300
@frame 7 rdown
@frame 8 rup
@frame 46 move 60 60
@frame 47 ldown
@frame 48 lup
@frame 49 move 153 170
@frame 50 ldown
@frame 51 lup
@frame 52 move 246 280
@frame 53 ldown
@frame 54 lup
@frame 61 move 250 570
@frame 62 ldown
@frame 63 lup
@frame 64 move 487 200
@frame 110 shot table.png
@frame 112 close
SCRIPT
status=0
"$BUILD/tavro-headless" session.txt -G1 || status=$?
[ "$status" -eq 1 ] && [ -s table.png ] || { echo "tavro-headless ended with $status and no picture" >&2; exit 1; }
if command -v python3 >/dev/null; then
  python3 - table.png <<'PY'
import struct, sys, zlib
path = sys.argv[1]
data = open(path, "rb").read()
chunks, at, idat = [], 8, b""
while at < len(data):
    n, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + n]
    at += 12 + n
    if kind == b"IDAT":
        idat += body
    else:
        chunks.append((kind, body))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
out = data[:8]
for kind, body in chunks:
    if kind == b"IEND":
        out += chunk(b"IDAT", zlib.compress(zlib.decompress(idat), 9))
    out += chunk(kind, body)
open(path, "wb").write(out)
PY
fi
mkdir -p "$ROOT/docs"
cp table.png "$ROOT/docs/table.png"
echo "wrote docs/table.png ($(stat -c %s "$ROOT/docs/table.png") bytes)"
