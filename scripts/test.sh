#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole test suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ferrow_install_packages "${FERROW_RUN_PACKAGES[@]}" "${FERROW_TEST_PACKAGES[@]}"
ferrow_ensure_comma_locale
build="$FERROW_ROOT/build/test"
ferrow_configure "$build" -DFERROW_BUILD_TESTS=ON -DFERROW_BUILD_BENCH=ON
cmake --build "$build" -j "$FERROW_JOBS"
cd "$build"
ctest -j "$FERROW_JOBS" --output-on-failure --timeout 600

# ---- fuzzing: every reader over its seed corpus, then a short bounded run --------------------
# clang's OpenMP runtime for the clang builds.
ferrow_install_packages libomp-dev
fuzz="$FERROW_ROOT/build/fuzz"
CC=clang CXX=clang++ ferrow_configure "$fuzz" -DFERROW_FUZZ=ON -DFERROW_BUILD_GUI=OFF \
  -DFERROW_BUILD_TESTS=OFF -DFERROW_BUILD_BENCH=OFF
# Undefined behaviour anywhere in the library must fail a run: every object carries the flags.
"$FERROW_ROOT/scripts/check_sanitizer_flags.sh" "$fuzz" -fsanitize=address,undefined,float-cast-overflow \
  -fno-sanitize-recover=undefined,float-cast-overflow -fsanitize=fuzzer-no-link
cmake --build "$fuzz" -j "$FERROW_JOBS"
data="$FERROW_ROOT/tests/data"
# A fresh scratch corpus and a fixed seed and run count: the same inputs on every machine, so what
# passes here passes in CI. New inputs go to the scratch corpus, never into tests/data. One thread
# for OpenMP, so runs are quick and repeatable; -malloc_limit_mb and -rss_limit_mb make a reader that
# asks for unchecked memory fail (the targets' own memory checks compare with 1 GB). The targets run
# side by side, a few at a time, each with its own log, shown when it fails.
fuzz_logs="$fuzz/logs"
rm -rf "$fuzz_logs"
mkdir -p "$fuzz_logs"
fuzz_parallel=$(( FERROW_JOBS / 2 > 1 ? FERROW_JOBS / 2 : 1 ))
# Each run gets the input length its format needs to reach past its headers into the samples,
# tiles, records or chunks behind them (at least the largest seed), and uses that length from the
# first run on (-len_control=0): left to itself, the fuzzer grows its inputs from the smallest seed
# so slowly that a short run never leaves the headers.
run_fuzzer() {
  local target="$1"; shift
  local runs="$1"; shift
  local max_len="$1"; shift
  local corpus="$fuzz/corpus/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  while [ "$(jobs -rp | wc -l)" -ge "$fuzz_parallel" ]; do wait -n || true; done
  echo "Fuzzing $target ($runs runs, inputs up to $max_len bytes)"
  (
    OMP_NUM_THREADS=1 ASAN_OPTIONS=allocator_may_return_null=1 "$fuzz/tests/fuzz/$target" -seed=1 -runs="$runs" \
      -max_len="$max_len" -len_control=0 -max_total_time=240 -rss_limit_mb=2560 -malloc_limit_mb=1536 \
      -print_final_stats=0 "$corpus" "$@" \
      > "$fuzz_logs/$target.log" 2>&1 || { echo "failed" > "$fuzz_logs/$target.failed"; }
  ) &
}
# HF2 and HFZ: a header, named blocks and several tiles of delta-coded rows (seeds up to 27 KB).
run_fuzzer hf2_fuzz 100000 32768 "$data/hf2"
run_fuzzer hfz_file_fuzz 10000 32768 "$data/hf2"
# PNG: several chunks, palettes, 16-bit and interlaced rows.
run_fuzzer png_surface_fuzz 100000 8192 "$data/png" "$data/images" "$data/hostile"
run_fuzzer png_texture_fuzz 100000 8192 "$data/png" "$data/images" "$data/hostile"
run_fuzzer png_image_fuzz 10000 8192 "$data/png" "$data/images" "$data/hostile"
# BMP: 54 bytes of headers and a 1 KB palette before the first row; PCX: a 128-byte header, RLE
# rows and a 769-byte palette at the end.
run_fuzzer bmp_surface_fuzz 100000 8192 "$data/bmp" "$data/images"
run_fuzzer pcx_fuzz 100000 8192 "$data/pcx"
run_fuzzer geo_raster_fuzz 10000 8192 "$data/bmp" "$data/images"
# Pictures: JPEG tables and scans, GIF frames, RLE bitmaps.
run_fuzzer image_file_fuzz 5000 16384 "$data/images" "$data/bmp" "$data/png" "$data/hostile"
run_fuzzer picture_fuzz 20000 16384 "$data/images" "$data/bmp" "$data/png" "$data/hostile"
# Keyword text: blocks of a few dozen lines.
run_fuzzer block_fuzz 20000 4096 "$data/blocks"
run_fuzzer tokenizer_fuzz 20000 4096 "$data/blocks"
run_fuzzer expression_fuzz 60000 4096 "$data/expressions"
run_fuzzer profile_fuzz 20000 4096 "$data/profiles"
# The tesselation text: lines of points, strokes and faces.
run_fuzzer tesselation_file_fuzz 20000 8192 "$data/tesselation"
# Remap curves: a few lines of values.
run_fuzzer remap_file_fuzz 20000 4096 "$data/remap" "$data/blocks"
# The height formats (with the crafted files of tests/data/hostile), the raw import with its BIL
# header, and the brush block: each its header and a grid of several rows.
run_fuzzer mat_fuzz 100000 4096 "$data/handmade" "$data/hostile"
run_fuzzer mdr_fuzz 100000 8192 "$data/handmade" "$data/hostile"
run_fuzzer muse_fuzz 100000 8192 "$data/handmade" "$data/hostile"
run_fuzzer stm_fuzz 100000 4096 "$data/handmade" "$data/hostile"
run_fuzzer tga_surface_fuzz 100000 4096 "$data/handmade" "$data/hostile"
run_fuzzer vistapro_fuzz 50000 16384 "$data/handmade" "$data/hostile"
# USGS DEM: 1024-byte records, an A record and one B record per profile.
run_fuzzer usgs_dem_fuzz 100000 16384 "$data/usgsdem" "$data/hostile"
# DTED: 3428 bytes of headers before the first column record (seeds up to 34 KB).
run_fuzzer dted_fuzz 100000 40960 "$data/dted" "$data/hostile"
run_fuzzer terragen_fuzz 100000 4096 "$data/terragen" "$data/hostile"
run_fuzzer bt_fuzz 100000 4096 "$data/bt" "$data/hostile"
run_fuzzer bil_fuzz 50000 8192 "$data/handmade" "$data/ehdr"
run_fuzzer brush_block_fuzz 20000 4096 "$data/handmade" "$data/blocks"
wait
fuzz_failed=0
for f in "$fuzz_logs"/*.failed; do
  [ -e "$f" ] || continue
  target="$(basename "$f" .failed)"
  echo "---- $target failed:"
  tail -n 60 "$fuzz_logs/$target.log"
  fuzz_failed=1
done
[ "$fuzz_failed" -eq 0 ] || exit 1

# ---- the whole test suite once more under AddressSanitizer and UndefinedBehaviorSanitizer ----
asan="$FERROW_ROOT/build/asan"
ferrow_configure "$asan" -DFERROW_SANITIZE=ON -DFERROW_BUILD_GUI=OFF -DFERROW_BUILD_TESTS=ON \
  -DFERROW_BUILD_BENCH=OFF
"$FERROW_ROOT/scripts/check_sanitizer_flags.sh" "$asan" -fsanitize=address,undefined,float-cast-overflow \
  -fno-sanitize-recover=undefined,float-cast-overflow
cmake --build "$asan" -j "$FERROW_JOBS"
cd "$asan"
# Some tests ask for allocations that must fail; the sanitizer's allocator then returns null.
ASAN_OPTIONS=allocator_may_return_null=1 ctest -j "$FERROW_JOBS" --output-on-failure --timeout 600
