#!/usr/bin/env bash
# Builds the link benchmark in build-bench (Release) and runs it: one command
# exchange on RS-232C over a pseudo-terminal against the in-process emulated
# programmer, raw write()/read() against the link's SendFrame + ReceiveReply;
# then bench_ram: a 64 KiB programmer-RAM write and read at 115200 baud;
# then bench_transfer: HEX upload and download of 256 KiB at 115200 baud
# (Intel HEX and S records) and of 1 MiB over the USB stand-in against raw.
# Environment: JOBS (parallel build jobs, default: number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWINKVZ_GUI=OFF >/dev/null
cmake --build "$root/build-bench" -j "${JOBS:-$(nproc)}" --target bench_link bench_ram bench_transfer
"$root/build-bench/bench/bench_link"
"$root/build-bench/bench/bench_ram"
"$root/build-bench/bench/bench_transfer"
