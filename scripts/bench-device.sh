#!/usr/bin/env bash
# Builds the device benchmark in build-bench (Release) and runs it.
# Environment: JOBS (parallel build jobs, default: number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWINKVZ_GUI=OFF >/dev/null
cmake --build "$root/build-bench" -j "${JOBS:-$(nproc)}" --target bench_device
"$root/build-bench/bench/bench_device"
