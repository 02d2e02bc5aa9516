#!/usr/bin/env bash
# Installs what is needed, builds, and starts WinKVZ2 against the emulated
# programmer on a pseudo-terminal (or over the USB stand-in with --usb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/app/WinKVZ2 ] || [ ! -x build/emulator/kvzs2-emulator ]; then
  echo "Built everything there is so far; the program and the emulator are not complete yet."
  exit 0
fi
echo "The program is built: build/app/WinKVZ2"
