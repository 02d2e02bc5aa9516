#!/usr/bin/env bash
# Builds the dump window's benchmark in build-bench-ui (Release, with the user
# interface) and runs it offscreen: 1,000 screens over 16 MiB of emulated
# programmer RAM, the repaint time of a cached screen against a 60 Hz frame
# and the RAM reads of new and repainted screens.
# Environment: JOBS (parallel build jobs, default: number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-bench-ui" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWINKVZ_GUI=ON >/dev/null
cmake --build "$root/build-bench-ui" -j "${JOBS:-$(nproc)}" --target bench_dump
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$root/build-bench-ui/bench/bench_dump"
