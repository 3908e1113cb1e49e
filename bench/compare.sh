#!/bin/bash
# Times kumirona-cli against vips (libvips-tools) on the same operations, whole process, in
# interleaved pairs with hyperfine, and prints the medians, their ratio and each side's peak
# memory. The photo comes from bench/make-big-photo.sh.
# Usage: bench/compare.sh [-t THREADS] [-1] [-r ROUNDS] [-o OPS] [CLI] [PHOTO]
#   -t N   threads on both sides (default: all CPUs)      -1   pin both to one CPU (taskset -c 0)
#   -r N   rounds of one run each side (default 5)        -o   comma-separated names to run
# Medians go to bench-compare.json in the current folder.
set -eu
threads=$(nproc)
pin=""
rounds=5
only=""
while getopts "t:1r:o:" opt; do
  case $opt in
    t) threads=$OPTARG ;;
    1) pin="taskset -c 0"; threads=1 ;;
    r) rounds=$OPTARG ;;
    o) only=",$OPTARG," ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/release/cli/kumirona-cli}
photo=${2:-/tmp/kumirona-big.jpg}
[ -x "$cli" ] || { echo "no $cli: build the release preset first" >&2; exit 1; }
[ -f "$photo" ] || "$here/make-big-photo.sh" "$photo" >/dev/null
command -v hyperfine >/dev/null || { echo "needs hyperfine" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/settings"
export VIPS_CONCURRENCY=$threads
k="$pin $cli --settings $work/settings --threads $threads"
v="$pin vips"
in=$photo
ko=$work/k.jpg
vo="$work/v.jpg[Q=90]"

# Levels for the automatic correction, as the program finds them (clip 3 thousandths).
read -r _ rl rh < <("$cli" histogram "$in" | sed -n 's/^red low=\([0-9]*\) high=\([0-9]*\)/red \1 \2/p')
read -r _ gl gh < <("$cli" histogram "$in" | sed -n 's/^green low=\([0-9]*\) high=\([0-9]*\)/green \1 \2/p')
read -r _ bl bh < <("$cli" histogram "$in" | sed -n 's/^blue low=\([0-9]*\) high=\([0-9]*\)/blue \1 \2/p')
scale() { echo "scale=6; 255 / ($2 - $1)" | bc; }
offset() { echo "scale=6; -$1 * 255 / ($2 - $1)" | bc; }
linear_a="$(scale "$rl" "$rh") $(scale "$gl" "$gh") $(scale "$bl" "$bh")"
linear_b="$(offset "$rl" "$rh") $(offset "$gl" "$gh") $(offset "$bl" "$bh")"

# name | kumirona-cli arguments | vips arguments
pairs=(
  "convert|convert $in $ko --quality 90|copy $in $vo"
  "sharpen|apply $in $ko sharpen --quality 90|sharpen $in $vo"
  "contrast|apply $in $ko contrast:amount=37 --quality 90|linear $in $vo 1.5 \" -64\" --uchar"
  "gamma|apply $in $ko gamma:value=77 --quality 90|gamma $in $vo --exponent 1.3"
  "negative|apply $in $ko negative --quality 90|invert $in $vo"
  "grayscale|apply $in $ko grayscale --quality 90|colourspace $in $vo b-w"
  "rotate90|apply $in $ko rotate:code=1 --quality 90|rot $in $vo d270"
  "reduce50|apply $in $ko area-average:width=3000,height=2000 --quality 90|shrink $in $vo 2 2"
  "enlarge2|apply $in $ko bilinear:width=12000,height=8000 --quality 90|resize $in $vo 2 --kernel linear"
  "median|apply $in $ko median --quality 90|rank $in $vo 3 3 4"
  "auto|apply $in $ko auto2:clip=3 --quality 90|linear $in $vo \"$linear_a\" \" $linear_b\" --uchar"
)

peak() { /usr/bin/time -f %M sh -c "$1" 2>&1 >/dev/null | tail -1; }

echo "threads $threads${pin:+, one CPU}; $rounds rounds; $(basename "$photo")"
printf '%-10s %9s %9s %7s %10s %10s\n' op kumirona vips ratio 'peak K' 'peak V'
json="["
for pair in "${pairs[@]}"; do
  IFS='|' read -r name kargs vargs <<<"$pair"
  [ -z "$only" ] || [[ $only == *",$name,"* ]] || continue
  kcmd="$k $kargs"
  vcmd="$v $vargs"
  : >"$work/times"
  for _ in $(seq "$rounds"); do
    hyperfine -N --runs 1 --style none --export-json "$work/r.json" "$kcmd" "$vcmd" >/dev/null 2>&1 ||
      hyperfine --runs 1 --style none --export-json "$work/r.json" "$kcmd" "$vcmd" >/dev/null
    jq -r '.results[0].times[0], .results[1].times[0]' "$work/r.json" | paste - - >>"$work/times"
  done
  km=$(cut -f1 "$work/times" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}')
  vm=$(cut -f2 "$work/times" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}')
  kp=$(peak "$kcmd")
  vp=$(peak "$vcmd")
  ratio=$(echo "scale=2; $km / $vm" | bc)
  printf '%-10s %8.3fs %8.3fs %6.2fx %7d MiB %6d MiB\n' "$name" "$km" "$vm" "$ratio" $((kp / 1024)) $((vp / 1024))
  json="$json{\"op\":\"$name\",\"kumirona\":$km,\"vips\":$vm,\"ratio\":$ratio,\"peak_kumirona_kib\":$kp,\"peak_vips_kib\":$vp},"
done
echo "${json%,}]" | jq . >bench-compare.json
