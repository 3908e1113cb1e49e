#!/bin/sh
# Times the image window's open of a large JPEG under Xvfb: from the start of the open to the
# first paint of the picture, and to the paint of the full picture, for the one-step open
# (KUMIRONA_REDUCED_FIRST=0, the way every file opened before the two-step open) and the two-step
# open (a reduced decode painted first, the full one from a worker thread). The program writes
# the times itself (KUMIRONA_TRACE_PAINT=1); runs of the two alternate, and the medians are
# printed with the peak resident memory and the load average.
# Usage: bench/first-paint.sh [PROGRAM [PHOTO [RUNS]]]
#   (default build/release/app/kumirona, /tmp/kumirona-big.jpg made by bench/make-big-photo.sh,
#   5 runs of each)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/release/app/kumirona}
photo=${2:-/tmp/kumirona-big.jpg}
runs=${3:-5}
[ -x "$program" ] || { echo "no program $program (build the release preset)" >&2; exit 1; }
[ -f "$photo" ] || "$here/make-big-photo.sh" "$photo"
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (xvfb)" >&2; exit 1; }
work=$(mktemp -d /tmp/kumirona-first-paint.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"

# One run: the program opens the photo from its command line in a fresh account of its own
# (settings, cache, instance socket); stopped once the full picture is painted.
cat >"$work/run.sh" <<'RUN'
#!/bin/sh
set -eu
program=$1 photo=$2 mode=$3 log=$4 home=$5
rm -rf "$home"; mkdir -p "$home/config" "$home/cache" "$home/data" "$home/run"; chmod 700 "$home/run"
HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
XDG_RUNTIME_DIR=$home/run KUMIRONA_TRACE_PAINT=1 KUMIRONA_REDUCED_FIRST=$mode \
  "$program" "$photo" 2>"$log" >/dev/null &
pid=$!
i=0
while ! grep -q 'kumirona-trace full-paint' "$log" 2>/dev/null; do
  i=$((i + 1))
  if [ "$i" -gt 600 ] || ! kill -0 "$pid" 2>/dev/null; then echo "run failed: see $log" >&2; kill "$pid" 2>/dev/null || true; exit 1; fi
  sleep 0.05
done
peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
kill "$pid"
wait "$pid" 2>/dev/null || true
first=$(awk '$1 == "kumirona-trace" && $2 == "first-paint" { print $3; exit }' "$log")
full=$(awk '$1 == "kumirona-trace" && $2 == "full-paint" { print $3; exit }' "$log")
echo "$mode $first $full $peak"
RUN
chmod +x "$work/run.sh"

cat >"$work/all.sh" <<ALL
#!/bin/sh
set -eu
i=0
while [ \$i -lt $runs ]; do
  for mode in 0 1; do
    "$work/run.sh" "$program" "$photo" \$mode "$work/log-\$mode-\$i" "$work/home" >>"$work/times"
  done
  i=\$((i + 1))
done
ALL
chmod +x "$work/all.sh"
load=$(cut -d' ' -f1-3 /proc/loadavg)
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/all.sh"
size=$(identify -format '%w x %h' "$photo" 2>/dev/null || echo "?")
bytes=$(stat -c %s "$photo")
echo "photo: $photo ($size, $bytes bytes); $runs runs each; load average before: $load, after: $(cut -d' ' -f1-3 /proc/loadavg)"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "runs (mode first full peak-KiB; mode 0 one step, 1 reduced first):"
sed 's/^/  /' "$work/times"
printf '%-22s %16s %16s %14s\n' "open" "first paint ms" "full paint ms" "peak RSS MiB"
for mode in 0 1; do
  first=$(awk -v m=$mode '$1 == m { print $2 }' "$work/times" | median)
  full=$(awk -v m=$mode '$1 == m { print $3 }' "$work/times" | median)
  peak=$(awk -v m=$mode '$1 == m { print $4 / 1024 }' "$work/times" | median)
  name=$([ "$mode" = 0 ] && echo "one step (before)" || echo "reduced first (after)")
  printf '%-22s %16s %16s %14.0f\n' "$name" "$first" "$full" "$peak"
done
b=$(awk '$1 == 0 { print $2 }' "$work/times" | median)
a=$(awk '$1 == 1 { print $2 }' "$work/times" | median)
echo "first paint after / before: $(echo "scale=2; $a / $b" | bc)"
