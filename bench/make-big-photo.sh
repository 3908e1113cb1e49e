#!/bin/sh
# Makes the test photographs for bench/compare.sh: a mate-backgrounds photograph scaled up, with
# detail like a camera's (a fractal texture that differs per channel, and sensor-like noise), so
# that the codecs have as much to do as on a real photo: about 10 MB at JPEG quality 90 for
# 6000 x 4000, with 4:2:0 chroma. A smooth upscale would be a third of that and flatter the
# side with the slower start-up.
# Usage: bench/make-big-photo.sh [OUT [WIDTH HEIGHT]]
#   (default /tmp/kumirona-big.jpg, 6000 x 4000; 12000 x 8000 for the 96 MP photo)
# Needs vips (libvips-tools, installed for the benchmarks only).
set -eu
out=${1:-/tmp/kumirona-big.jpg}
width=${2:-6000}
height=${3:-4000}
photo=/usr/share/backgrounds/mate/nature/Storm.jpg
command -v vips >/dev/null || { echo "needs vips (libvips-tools)" >&2; exit 1; }
[ -f "$photo" ] || { echo "no $photo (mate-backgrounds)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
vips thumbnail "$photo" "$tmp/s.v" "$width" --height "$height" --size force
# Texture: a fractal surface per channel (standard deviation about 29), half of it. The surface
# is made at most 6000 x 4000 (it holds complex planes of its whole size: 1.4 GB there) and
# tiled beyond.
fw=$((width < 6000 ? width : 6000))
fh=$((height < 4000 ? height : 4000))
for c in 0 1 2; do
  vips fractsurf "$tmp/f$c.v" "$fw" "$fh" 2.6
done
vips bandjoin "$tmp/f0.v $tmp/f1.v $tmp/f2.v" "$tmp/fs.v"
vips replicate "$tmp/fs.v" "$tmp/fr.v" $(((width + fw - 1) / fw)) $(((height + fh - 1) / fh))
vips crop "$tmp/fr.v" "$tmp/f.v" 0 0 "$width" "$height"
vips linear "$tmp/f.v" "$tmp/t.v" 0.5 0
# Noise: sigma 14 per channel, as a camera at a middling ISO.
for c in 0 1 2; do
  vips gaussnoise "$tmp/n$c.v" "$width" "$height" --sigma 14 --mean 0
done
vips bandjoin "$tmp/n0.v $tmp/n1.v $tmp/n2.v" "$tmp/n.v"
vips add "$tmp/s.v" "$tmp/t.v" "$tmp/st.v"
vips add "$tmp/st.v" "$tmp/n.v" "$tmp/stn.v"
vips cast "$tmp/stn.v" "$tmp/u.v" uchar
vips copy "$tmp/u.v" "$tmp/u2.v" --interpretation srgb
vips jpegsave "$tmp/u2.v" "$out" --Q 90 --subsample-mode on
vipsheader "$out"
ls -l "$out" | awk '{printf "%.1f MB\n", $5 / 1e6}'
