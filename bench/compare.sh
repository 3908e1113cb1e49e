#!/bin/bash
# Times kumirona-cli against vips (libvips-tools, installed for this benchmark only: nothing in
# the build or the tests needs it) doing the same work, whole process, in interleaved runs, and
# prints the medians, their ratio and each side's peak resident memory, for every photo size and
# thread setting asked for. The counterparts do equal work: sharpen is `vips conv` with our 3 x 3
# integer kernel (not `vips sharpen`, an unsharp mask in Lab), both resizes are `vips resize
# --kernel linear`, and vips writes 4:2:0 as we do ([Q=90,subsample-mode=on]; plain [Q=90] is
# 4:4:4 in 8.14). The photos come from bench/make-big-photo.sh (camera-like detail, ~10 MB at
# 24 MP).
# Usage: bench/compare.sh [-r ROUNDS] [-o OPS] [-s SIZES] [-m MODES] [-b OLD_CLI] [CLI]
#   -r N       runs of each command, interleaved (default 5; 3 at 96 MP)
#   -o a,b     the operations to run (default: all of the table at 24 MP, a shorter list at 96)
#   -s "24 96" photo sizes in megapixels (default both)
#   -m "all one" threads: all CPUs, and one CPU (taskset -c 0, one thread each side)
#   -b OLD     another kumirona-cli (an older build) timed in the same rounds, as "before"
# Medians go to bench-compare.json in the current folder.
set -eu
rounds=""
only=""
sizes="24 96"
modes="all one"
before=""
while getopts "r:o:s:m:b:" opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    o) only=",$OPTARG," ;;
    s) sizes=$OPTARG ;;
    m) modes=$OPTARG ;;
    b) before=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/release/cli/kumirona-cli}
[ -x "$cli" ] || { echo "no $cli: build the release preset first" >&2; exit 1; }
[ -z "$before" ] || [ -x "$before" ] || { echo "no $before" >&2; exit 1; }
command -v vips >/dev/null || { echo "needs vips (apt-get install libvips-tools)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/settings"

# Our sharpen (type 0, strength 50): c - 50 x (up + down + left + right - 4c) / 100.
printf '3 3 2 0\n0 -1 0\n-1 6 -1\n0 -1 0\n' >"$work/sharpen.mat"

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# One run: wall seconds and peak KiB.
run() {
  local t0 t1
  t0=$(date +%s.%N)
  /usr/bin/time -f %M -o "$work/rss" sh -c "$1" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
  t1=$(date +%s.%N)
  echo "$(echo "$t1 - $t0" | bc) $(tail -1 "$work/rss")"
}

json="["
for size in $sizes; do
  case $size in
    24) photo=/tmp/kumirona-big.jpg; w=6000; h=4000
        list="convert,sharpen,grayscale,auto2,enlarge2,reduce50,rotate90,rotate10,paste,median" ;;
    96) photo=/tmp/kumirona-big96.jpg; w=12000; h=8000
        list="convert,sharpen,grayscale,auto2,reduce50,rotate90,median" ;;
    *) echo "size $size: 24 or 96" >&2; exit 2 ;;
  esac
  [ -f "$photo" ] || "$here/make-big-photo.sh" "$photo" $w $h >/dev/null
  r=${rounds:-$([ "$size" = 96 ] && echo 3 || echo 5)}
  in=$photo
  paste=$work/paste.jpg
  [ -f "$paste" ] || vips resize "$photo" "$paste[Q=90,subsample-mode=on]" "$(echo "scale=6; 2000 / $w" | bc)"
  # Levels for the automatic correction, as the program finds them (clip 3 thousandths).
  hist=$("$cli" histogram "$in")
  lv() { echo "$hist" | sed -n "s/^$1 low=\([0-9]*\) high=\([0-9]*\).*/\1 \2/p"; }
  read -r rl rh <<<"$(lv red)"; read -r gl gh <<<"$(lv green)"; read -r bl bh <<<"$(lv blue)"
  scale() { echo "scale=6; 255 / ($2 - $1)" | bc; }
  offset() { echo "scale=6; -$1 * 255 / ($2 - $1)" | bc; }
  la="$(scale "$rl" "$rh") $(scale "$gl" "$gh") $(scale "$bl" "$bh")"
  lb="$(offset "$rl" "$rh") $(offset "$gl" "$gh") $(offset "$bl" "$bh")"
  ko=$work/k.jpg
  vo="$work/v.jpg[Q=90,subsample-mode=on]"
  # name | kumirona-cli arguments | vips arguments
  pairs=(
    "convert|convert $in $ko --quality 90|copy $in $vo"
    "sharpen|apply $in $ko sharpen --quality 90|conv $in $vo $work/sharpen.mat --precision integer"
    "grayscale|apply $in $ko grayscale --quality 90|colourspace $in $vo b-w"
    "auto2|apply $in $ko auto2:clip=3 --quality 90|linear $in $vo \"$la\" \"$lb\" --uchar"
    "enlarge2|apply $in $ko bilinear:width=$((2 * w)),height=$((2 * h)) --quality 90|resize $in $vo 2 --kernel linear"
    "reduce50|apply $in $ko area-average:width=$((w / 2)),height=$((h / 2)) --quality 90|resize $in $vo 0.5 --kernel linear"
    "rotate90|apply $in $ko rotate:code=1 --quality 90|rot $in $vo d270"
    "rotate10|apply $in $ko rotate-angle:angle=10 --quality 90|rotate $in $vo 10"
    "paste|apply $in $ko combine:with=$paste,transparency=0,x=2000,y=1333 --quality 90|insert $in $paste $vo 2000 1333"
    "median|apply $in $ko median --quality 90|rank $in $vo 3 3 4"
  )
  for mode in $modes; do
    if [ "$mode" = one ]; then threads=1; pin="taskset -c 0 "; else threads=$(nproc); pin=""; fi
    export VIPS_CONCURRENCY=$threads
    echo
    echo "== $size MP ($(basename "$photo"), $(du -m "$photo" | cut -f1) MB), $threads thread(s)${pin:+, one CPU}, $r runs; load $(cut -d' ' -f1-3 /proc/loadavg)"
    printf '%-10s %s%8s %8s %6s   %s\n' op "$([ -n "$before" ] && printf '%8s ' before)" ours vips ratio "peak MiB ${before:+before / }ours / vips"
    for pair in "${pairs[@]}"; do
      IFS='|' read -r name kargs vargs <<<"$pair"
      [[ ",$list," == *",$name,"* ]] || continue
      [ -z "$only" ] || [[ $only == *",$name,"* ]] || continue
      kcmd="$pin$cli --settings $work/settings --threads $threads $kargs"
      bcmd="$pin$before --settings $work/settings --threads $threads $kargs"
      vcmd="${pin}vips $vargs"
      : >"$work/k"; : >"$work/v"; : >"$work/b"
      for _ in $(seq "$r"); do
        [ -z "$before" ] || run "$bcmd" >>"$work/b"
        run "$kcmd" >>"$work/k"
        run "$vcmd" >>"$work/v"
      done
      kt=$(cut -d' ' -f1 "$work/k" | median); kp=$(cut -d' ' -f2 "$work/k" | median)
      vt=$(cut -d' ' -f1 "$work/v" | median); vp=$(cut -d' ' -f2 "$work/v" | median)
      ratio=$(echo "scale=2; $kt / $vt" | bc)
      bcol="" bpeak=""
      if [ -n "$before" ]; then
        bt=$(cut -d' ' -f1 "$work/b" | median); bp=$(cut -d' ' -f2 "$work/b" | median)
        bcol=$(printf '%7.3fs ' "$bt"); bpeak="$((${bp%.*} / 1024)) / "
      fi
      printf '%-10s %s%7.3fs %7.3fs %5.2fx   %s%d / %d\n' "$name" "$bcol" "$kt" "$vt" "$ratio" "$bpeak" \
        $((${kp%.*} / 1024)) $((${vp%.*} / 1024))
      json="$json{\"size\":$size,\"threads\":$threads,\"op\":\"$name\",\"kumirona\":$kt,\"vips\":$vt,\"ratio\":$ratio,\"peak_kumirona_kib\":$kp,\"peak_vips_kib\":$vp${before:+,\"before\":$bt,\"peak_before_kib\":$bp}},"
      if [ "$mode" = "${modes%% *}" ]; then
        echo "           ours: kumirona-cli ${kargs//$work\//}"
        echo "           vips: vips ${vargs//$work\//}"
      fi
    done
    echo "   (load after: $(cut -d' ' -f1-3 /proc/loadavg))"
  done
done
echo "${json%,}]" | jq . >bench-compare.json
