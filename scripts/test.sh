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
cmake --build "$fuzz" -j "$FERROW_JOBS"
data="$FERROW_ROOT/tests/data"
run_fuzzer() {
  local target="$1"; shift
  local runs="$1"; shift
  local corpus="$fuzz/corpus/$target"
  # A fresh scratch corpus and a fixed seed and run count: the same inputs on every machine, so
  # what passes here passes in CI. New inputs go to the scratch corpus, never into tests/data.
  rm -rf "$corpus"
  mkdir -p "$corpus"
  echo "Fuzzing $target"
  ASAN_OPTIONS=allocator_may_return_null=1 "$fuzz/tests/fuzz/$target" -seed=1 -runs="$runs" \
    -max_total_time=300 -print_final_stats=0 "$corpus" "$@"
}
run_fuzzer hf2_fuzz 20000 "$data/hf2"
run_fuzzer png_surface_fuzz 20000 "$data/png" "$data/images"
run_fuzzer png_texture_fuzz 20000 "$data/png" "$data/images"
run_fuzzer bmp_surface_fuzz 20000 "$data/bmp" "$data/images"
run_fuzzer pcx_fuzz 20000 "$data/pcx"
# The picture decoders take longer per input (pictures may legitimately be large).
run_fuzzer picture_fuzz 3000 "$data/images" "$data/bmp" "$data/png"
# The height formats, the raw import with its BIL header, and the definition blocks (the block
# readers rebuild brushes and lighting, so they run fewer inputs in the same time).
limits="-rss_limit_mb=2048 -malloc_limit_mb=2048"
for reader in mat mdr muse stm tga_surface vistapro; do
  OMP_NUM_THREADS=1 run_fuzzer ${reader}_fuzz 20000 "$data/handmade" $limits
done
OMP_NUM_THREADS=1 run_fuzzer usgs_dem_fuzz 20000 "$data/usgsdem" $limits
OMP_NUM_THREADS=1 run_fuzzer dted_fuzz 20000 "$data/dted" $limits
OMP_NUM_THREADS=1 run_fuzzer terragen_fuzz 20000 "$data/terragen" $limits
OMP_NUM_THREADS=1 run_fuzzer bt_fuzz 20000 "$data/bt" $limits
OMP_NUM_THREADS=1 run_fuzzer bil_fuzz 20000 "$data/handmade" "$data/ehdr" $limits
OMP_NUM_THREADS=1 run_fuzzer brush_block_fuzz 12000 "$data/handmade" $limits
OMP_NUM_THREADS=1 run_fuzzer frac_block_fuzz 20000 "$data/handmade" $limits
OMP_NUM_THREADS=1 run_fuzzer lighting_block_fuzz 4000 "$data/handmade" $limits

# ---- the whole test suite once more under AddressSanitizer and UndefinedBehaviorSanitizer ----
asan="$FERROW_ROOT/build/asan"
ferrow_configure "$asan" -DFERROW_SANITIZE=ON -DFERROW_BUILD_GUI=OFF -DFERROW_BUILD_TESTS=ON \
  -DFERROW_BUILD_BENCH=OFF
cmake --build "$asan" -j "$FERROW_JOBS"
cd "$asan"
# Some tests ask for allocations that must fail; the sanitizer's allocator then returns null.
ASAN_OPTIONS=allocator_may_return_null=1 ctest -j "$FERROW_JOBS" --output-on-failure --timeout 600
