#!/bin/sh
# Runs exports.txt with ferrow-batch in the current folder and checks what each export wrote.
# Arguments: the ferrow-batch program, the folder of the script and its picture.
set -eu
batch="$1"
here="$2"
rm -f pit* none.dxf cancelled.*
cp "$here/basin_pit.png" .
"$batch" "$here/exports.txt" > exports.out
fail() { echo "$1"; cat exports.out; exit 1; }
lines() { tr -d '\r' < "$1" | grep -c -x "$2" || true; }
# Every text export ends its lines in CR LF.
for f in pit.inc pit_quads.dxf pit_triangles.dxf pit.raw pit.tin pit.obj pit.txt pit_contours.dxf pit.svg; do
  [ -s "$f" ] || fail "$f was not written"
  [ "$(tr -cd '\n' < "$f" | wc -c)" = "$(tr -cd '\r' < "$f" | wc -c)" ] || fail "$f has lines without CR LF"
done
[ "$(lines pit.inc 'smooth_triangle {')" = 96 ] || fail "pit.inc: not 2 x 8 x 6 triangles"
[ "$(lines pit_quads.dxf 3DFACE)" = 48 ] || fail "pit_quads.dxf: not 8 x 6 quads"
[ "$(lines pit_triangles.dxf 3DFACE)" = 96 ] || fail "pit_triangles.dxf: not 96 triangles"
tr -d '\r' < pit_triangles.dxf | grep -q -x '7.000' || fail "pit_triangles.dxf: Set to Pixel did not reach x 7"
[ "$(wc -l < pit.raw)" = 384 ] || fail "pit.raw: not 2 x 16 x 12 triangles"
[ "$(wc -l < pit.tin)" = 96 ] || fail "pit.tin: not 96 triangles"
[ "$(grep -c '^v	' pit.obj)" = 48 ] || fail "pit.obj: not 48 vertices"
[ "$(grep -c '^f	' pit.obj)" = 70 ] || fail "pit.obj: not 70 faces"
[ "$(wc -l < pit.txt)" = 48 ] || fail "pit.txt: not 48 samples"
[ "$(lines pit_contours.dxf LINE)" -gt 0 ] || fail "pit_contours.dxf: no lines"
grep -q '<polygon' pit.svg || fail "pit.svg: no closed line round the pit"
[ "$(head -c 4 pit.fcw)" = "FCW " ] || fail "pit.fcw: no FastCAD drawing"
[ "$(wc -c < pit.fcw)" -gt 32653 ] || fail "pit.fcw: no entities after the drawing"
[ ! -e none.dxf ] || fail "a cancelled export left a file"
[ ! -e cancelled.obj ] && [ ! -e cancelled.svg ] || fail "an export cancelled in its progress window left a file"
[ "$(wc -l < exports.out)" = 1 ] || fail "more was said than the one refusal"
grep -q "message: The interval must be above 0" exports.out || fail "no word on the missing levels"
echo "exports checked"
