#!/usr/bin/env bash
# Sets up the machine, builds Morvandel twice (normal, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds. In between it builds the
# fuzz targets with clang, without running them, so that none of them stops compiling.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
# Window tests start an X server each (tests/e2e/with_xvfb.sh) and run side by side, apart from
# the unit tests; a second try absorbs a window that starts too slowly on a busy machine.
e2e_jobs=$jobs

echo "== normal build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANDEL_WERROR=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" -LE e2e
ctest --test-dir build/release --output-on-failure -j "$e2e_jobs" -L e2e --repeat until-pass:2

echo "== fuzz targets (clang build, not run)"
bash scripts/fuzz.sh --build-only

echo "== sanitizer build (ASan + UBSan)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVANDEL_SANITIZE=ON -DMORVANDEL_BENCH=OFF -DMORVANDEL_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE e2e
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$e2e_jobs" -L e2e --repeat until-pass:2
