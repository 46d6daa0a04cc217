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
