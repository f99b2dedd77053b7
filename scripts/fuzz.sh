#!/usr/bin/env bash
# Builds the fuzz targets in fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every target for a set time on a scratch corpus that
# starts from its seeds in fuzz/seeds/<name>/.
#   bash scripts/fuzz.sh [seconds per target, default 60] [target ...]
#   bash scripts/fuzz.sh --build-only [target ...]    # build, run nothing (scripts/test.sh)
# Build: build/fuzz (JOBS parallel jobs, default all cores). Corpora and crash files:
# build/fuzz/corpus/<target>/ and build/fuzz/finds/<target>/. Fails when a target does not
# build or finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
if [ "${1:-}" = "--build-only" ]; then
  build_only=1
else
  seconds="${1:-60}"
fi
shift || true

if [ -f /root/.ccache_env ]; then source /root/.ccache_env; fi
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANDEL_FUZZ=ON -DMORVANDEL_GUI=ON -DMORVANDEL_BENCH=OFF "${launcher[@]}" > /dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
nice cmake --build build/fuzz -j "${JOBS:-$(nproc)}" --target "${targets[@]}"
if [ "$build_only" = 1 ]; then exit 0; fi

status=0
for target in "${targets[@]}"; do
  seeds="fuzz/seeds/${target%_fuzz}"
  corpus="build/fuzz/corpus/$target"
  finds="build/fuzz/finds/$target"
  mkdir -p "$corpus" "$finds"
  if [ -d "$seeds" ]; then cp -n "$seeds"/* "$corpus"/ 2> /dev/null || true; fi
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$finds/")
  if [ -f "fuzz/${target%_fuzz}.dict" ]; then options+=(-dict="fuzz/${target%_fuzz}.dict"); fi
  echo "== $target: $seconds s"
  log="build/fuzz/$target.log"
  rc=0
  "build/fuzz/fuzz/$target" "${options[@]}" "$corpus" > "$log" 2>&1 || rc=$?
  tail -n 12 "$log"
  if [ "$rc" != 0 ]; then
    echo "== $target failed (exit $rc): see $log and $finds/"
    status=1
  fi
done
exit "$status"
