#!/bin/sh
# Times vipsthumbnail on the photo folder as N parallel processes (one per file, longer side 100,
# quality 50), to compare with thumbs_bench's cold build at all cores.
# Usage: bench/thumbs-vs-vips.sh [FOLDER] [N]
set -eu
folder=${1:-/tmp/kumirona-photos}
n=${2:-$(nproc)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
find "$folder" -maxdepth 1 -name '*.JPG' -print0 |
  xargs -0 -P "$n" -n 1 sh -c 'vipsthumbnail "$0" --size 100 -o "'"$out"'/%s.jpg[Q=50]"'
end=$(date +%s.%N)
count=$(ls "$out" | wc -l)
echo "vipsthumbnail x $n processes: $count photos in $(echo "$end - $start" | bc) s"
