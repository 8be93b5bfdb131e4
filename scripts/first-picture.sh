#!/usr/bin/env bash
# Prints the first picture of a folder in the order the browser lists it (natural order of the
# names, as `sort -V` gives it), or nothing when the folder holds none. The suffixes are the
# program's picture formats.
#   scripts/first-picture.sh FOLDER
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
folder=$(cd "$1" && pwd)
suffixes="bmp jpg jpeg jpe tbi jfif png gif tif tiff ico psd psb tga svg svgz xbm xpm wdp crw cr2
cr3 arw nef raf dng pef orf mrw x3f rw2 webp wmf emf xmind pcx ppm pbm pgm ras wap wbmp wbm heic ai"
pattern=$(echo $suffixes | tr ' ' '|')
first=$(find "$folder" -maxdepth 1 -type f -printf '%f\n' \
    | grep -iE "\.(${pattern})\$" | LC_ALL=C sort -V | head -n 1 || true)
[ -n "$first" ] && printf '%s/%s\n' "$folder" "$first"
exit 0
