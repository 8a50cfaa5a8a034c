#!/usr/bin/env bash
# Makes the folder links of the Windows link test in DIR: Wine cannot make links itself, but shows a Linux link to a folder as a reparse point.
#   bash tests/platform/wine_links.sh DIR
set -eu
dir="$1"
rm -rf "$dir"
mkdir -p "$dir/outside/dir" "$dir/work/data/sub" "$dir/other/store/content"
echo -n secret > "$dir/outside/dir/x.tga"
echo -n inside > "$dir/work/data/sub/real.txt"
ln -s ../../outside/dir "$dir/work/data/outdir"  # leads out of data/
ln -s sub "$dir/work/data/indir"                 # stays inside
echo -n deck > "$dir/other/store/content/deck.txt"
ln -s store/content "$dir/other/data"           # the data folder is itself a link
