#!/bin/sh
# Makes the 6000 x 4000 test photograph for bench/compare.sh: a mate-backgrounds photograph scaled
# up, saved as JPEG quality 90 with 4:2:0 chroma.
# Usage: bench/make-big-photo.sh [OUT]   (default /tmp/kumirona-big.jpg)
set -eu
out=${1:-/tmp/kumirona-big.jpg}
photo=/usr/share/backgrounds/mate/nature/Storm.jpg
command -v vips >/dev/null || { echo "needs vips (libvips-tools)" >&2; exit 1; }
[ -f "$photo" ] || { echo "no $photo (mate-backgrounds)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
vips thumbnail "$photo" "$tmp/s.v" 6000 --height 4000 --size force
vips jpegsave "$tmp/s.v" "$out" --Q 90 --subsample-mode on
vipsheader "$out"
