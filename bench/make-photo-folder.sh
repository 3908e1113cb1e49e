#!/bin/sh
# Makes a folder of camera-like JPEG photographs for the thumbnail benchmarks, from the
# mate-backgrounds photographs: 300 files (by default) at 4000 x 3000, 3000 x 2000 and
# 1600 x 1200 in turn, every seventh one turned to portrait, quality 90.
# Usage: bench/make-photo-folder.sh FOLDER [COUNT]
set -eu
out=${1:?usage: make-photo-folder.sh FOLDER [COUNT]}
count=${2:-300}
src=/usr/share/backgrounds/mate
command -v vips >/dev/null || { echo "needs vips (libvips-tools)" >&2; exit 1; }
mkdir -p "$out"
set -- "$src"/nature/*.jpg "$src"/abstract/*.jpg "$src"/desktop/*.jpg
[ "$#" -gt 0 ] || { echo "no photographs in $src (mate-backgrounds)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
while [ "$i" -lt "$count" ]; do
  for photo in "$@"; do
    [ "$i" -lt "$count" ] || break
    case $((i % 3)) in 0) size=4000x3000 ;; 1) size=3000x2000 ;; *) size=1600x1200 ;; esac
    name=$(printf 'IMG_%04d.JPG' "$i")
    vips thumbnail "$photo" "$tmp/s.v" "${size%x*}" --height "${size#*x}" --size force
    if [ $((i % 7)) -eq 6 ]; then
      vips rot "$tmp/s.v" "$tmp/r.v" d90
      vips jpegsave "$tmp/r.v" "$out/$name" --Q 90
    else
      vips jpegsave "$tmp/s.v" "$out/$name" --Q 90
    fi
    i=$((i + 1))
  done
done
echo "$count photographs in $out"
