#!/usr/bin/env bash
# Builds the script window's benchmark in build-bench-ui (Release, with the
# user interface) and runs it offscreen: loading a script of one line of
# 1 MiB and of two, their times and ratio.
# Environment: JOBS (parallel build jobs, default: number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-bench-ui" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWINKVZ_GUI=ON >/dev/null
cmake --build "$root/build-bench-ui" -j "${JOBS:-$(nproc)}" --target bench_script
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$root/build-bench-ui/bench/bench_script"
