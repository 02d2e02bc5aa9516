#!/usr/bin/env bash
# Builds WinKVZ2 and runs every test:
#   1. the whole project (gcc), all tests, the user interface offscreen;
#   2. the unit tests and the user-interface tests (offscreen) again under
#      AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the fuzz targets (clang, libFuzzer), each for a bounded time.
# Every stage builds with compiler warnings as errors.
# Environment: FUZZ_SECONDS (default 60), JOBS (default: number of cores),
# SKIP_SANITIZE=1 / SKIP_FUZZ=1 to leave a stage out during development.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"

jobs=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
# Keep tests away from the user's own profile and runtime folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINKVZ_GUI=ON -DWINKVZ_SANITIZE=OFF -DWINKVZ_FUZZ=OFF \
  -DWINKVZ_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --timeout 300

if [ "${SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== unit and user-interface tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWINKVZ_SANITIZE=ON -DWINKVZ_GUI=ON \
    -DWINKVZ_WERROR=ON >/dev/null
  cmake --build build-asan -j "$jobs"
  # Leaks are reported, except those of the libraries beneath Qt named in
  # the suppression file (the programs the tests start inherit the options).
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan -j "$jobs" --timeout 600 -L 'unit|gui'
fi

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  echo "== fuzz targets"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINKVZ_FUZZ=ON -DWINKVZ_GUI=OFF -DWINKVZ_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_all
  "$root/scripts/fuzz.sh" build-fuzz "${FUZZ_SECONDS:-60}"
fi
echo "All test stages passed."
