#!/usr/bin/env bash
# Installs what Ferrow needs, builds it and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ferrow_install_packages "${FERROW_RUN_PACKAGES[@]}"
ferrow_configure "$FERROW_ROOT/build/run" -DFERROW_BUILD_TESTS=OFF -DFERROW_BUILD_BENCH=OFF
cmake --build "$FERROW_ROOT/build/run" --target ferrow -j "$FERROW_JOBS"
exec "$FERROW_ROOT/build/run/ferrow" "$@"
