#!/bin/sh
# Times the batch automatic correction (mode 0, JPEG in and out) of the photo folder at N threads
# against two references on the same files: `mogrify -auto-level` as N parallel single-threaded
# processes, and `kumirona-cli apply IN OUT auto1` run file by file on one thread, summed and
# divided by N (the ideal spread of the single-file path over the cores).
# Usage: bench/batch-vs-mogrify.sh [FOLDER] [N] [CLI]
#   FOLDER from bench/make-photo-folder.sh (default /tmp/kumirona-photos), N default nproc,
#   CLI default build/release/cli/kumirona-cli.
set -eu
folder=${1:-/tmp/kumirona-photos}
n=${2:-$(nproc)}
cli=${3:-build/release/cli/kumirona-cli}
command -v mogrify >/dev/null || { echo "needs mogrify (imagemagick)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/settings" "$work/batch" "$work/mogrify" "$work/apply"
now() { date +%s.%N; }

start=$(now)
"$cli" --settings "$work/settings" --threads "$n" batch auto1 "$folder"/*.JPG --out "$work/batch" 2>/dev/null
batch=$(echo "$(now) - $start" | bc)

start=$(now)
find "$folder" -maxdepth 1 -name '*.JPG' -print0 |
  MAGICK_THREAD_LIMIT=1 xargs -0 -P "$n" -n 4 mogrify -path "$work/mogrify" -auto-level -quality 90
magick=$(echo "$(now) - $start" | bc)

start=$(now)
for f in "$folder"/*.JPG; do
  "$cli" --settings "$work/settings" --threads 1 apply "$f" "$work/apply/${f##*/}" auto1 2>/dev/null
done
single=$(echo "$(now) - $start" | bc)

count=$(ls "$work/batch" | wc -l)
echo "files: $count, threads: $n"
echo "kumirona-cli batch auto1:                $batch s"
echo "mogrify -auto-level x $n processes:      $magick s  (batch is $(echo "scale=2; $magick / $batch" | bc)x faster)"
echo "apply auto1, one thread, summed / $n:    $(echo "scale=3; $single / $n" | bc) s  (batch / that = $(echo "scale=2; $batch * $n / $single" | bc))"
