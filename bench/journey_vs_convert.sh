#!/bin/sh
# The texture journey's 100 frames on 1024 x 1024 against ImageMagick's convert writing the same
# 100 PNGs from their ready pixels (raw RGB made from our frames beforehand, not timed).
# Arguments: the ferrow_bench program, and optionally the convert program (/usr/bin/convert).
set -eu
bench="$1"
convert="${2:-/usr/bin/convert}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/frames" "$work/raw" "$work/magick"
FERROW_JOURNEY_FRAMES="$work/frames" "$bench" --benchmark_filter='BM_TextureJourney/1024' | tee "$work/journey.out"
for f in "$work"/frames/PIC*.png; do
  b="$(basename "$f" .png)"
  "$convert" "$f" -depth 8 "rgb:$work/raw/$b.rgb"
done
start=$(date +%s.%N)
for f in "$work"/raw/*.rgb; do
  b="$(basename "$f" .rgb)"
  "$convert" -size 1024x1024 -depth 8 "rgb:$f" "$work/magick/$b.png"
done
end=$(date +%s.%N)
ours=$(awk '/BM_TextureJourney/ { print $2 }' "$work/journey.out")
magick=$(echo "($end - $start) * 1000" | bc)
echo "journey: $ours ms for 100 frames; convert: $magick ms for the same 100 PNGs"
echo "ratio (journey / convert): $(echo "scale=3; $ours / $magick" | bc)"
