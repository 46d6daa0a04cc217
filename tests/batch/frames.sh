#!/bin/sh
# Runs frames.txt with ferrow-batch in the current folder and checks the frames each command wrote.
# Arguments: the ferrow-batch program, the folder of the script.
set -eu
batch="$1"
here="$2"
rm -rf flood journey
mkdir flood journey
"$batch" "$here/frames.txt" > frames.out
fail() { echo "$1"; cat frames.out; exit 1; }
[ "$(ls flood | tr '\n' ' ')" = "PIC00000.png PIC00001.png PIC00002.png PIC00003.png PIC00004.png " ] ||
  fail "flood: not the five frames PIC00000 to PIC00004"
[ "$(ls journey | tr '\n' ' ')" = "PIC00003.png PIC00004.png PIC00005.png PIC00006.png " ] ||
  fail "journey: not the four frames PIC00003 to PIC00006"
for f in flood/* journey/*; do
  [ "$(head -c 4 "$f" | tail -c 3)" = "PNG" ] || fail "$f is no PNG"
done
cmp -s flood/PIC00000.png flood/PIC00004.png && fail "the flood's first and last frames are the same"
cmp -s journey/PIC00003.png journey/PIC00006.png && fail "the journey's first and last frames are the same"
grep -q "message: Number of frames must be >= 1 to do anything" frames.out || fail "no word on a journey of no frames"
[ "$(grep -c '^modified: 1 undo: 1$' frames.out)" = 1 ] || fail "the journey is not one undo step"
[ "$(grep -c "^modified: 0 undo: 0$" frames.out)" = 1 ] || fail "the flood pushed an undo step"
[ "$(grep -c "^modified: 1 undo: 0$" frames.out)" = 1 ] || fail "undo did not take the journey back"
echo "frames checked"
