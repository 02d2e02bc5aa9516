#!/usr/bin/env bash
# Installs what is needed, builds, and starts WinKVZ2 against the emulated
# programmer, with no hardware:
#   scripts/run.sh           RS-232C: the emulator on a pseudo-terminal as COM1
#   scripts/run.sh --usb     USB: the emulator behind pipelink's driver stand-in
# Further arguments go to the program (for example SCRIPT). The program runs
# on a copy of fixtures/ as its program folder and a profile of its own in a
# temporary folder (preset to the interface); the emulator stops when the
# program ends, and the folder is removed.
# Environment: BUILD_DIR (default build), KEEP_RUN_FOLDER=1 keeps the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usb=0
program_args=()
for arg in "$@"; do
  case "$arg" in
    --usb) usb=1 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) program_args+=("$arg") ;;
  esac
done

"$root/scripts/install-deps.sh"
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINKVZ_GUI=ON -DWINKVZ_SANITIZE=OFF -DWINKVZ_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target WinKVZ2 kvzs2-emulator
build=$(cd "$build" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/winkvz2-run.XXXXXX")
emulator_pid=""
cleanup() {
  if [ -n "$emulator_pid" ] && kill -0 "$emulator_pid" 2>/dev/null; then
    kill -TERM "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
  if [ "${KEEP_RUN_FOLDER:-0}" = 1 ]; then
    echo "Run folder kept: $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

home="$work/home"
cp -r "$root/fixtures" "$home"
profile="$work/WinKVZ2.INI"
if [ "$usb" = 1 ]; then interface=USB; else interface=RS-232C; fi
printf '[COM I/F]\r\nI/F Type=%s\r\nCom Port=1\r\nBaud Rate=115200\r\n' "$interface" > "$profile"

# The programmer runs the firmware of the firmware file, so no update is
# offered at start.
emulator_args=(--pty-link "$work/ttyKVZ" --home "$home" --tbl-dir "$home/TBL"
               --monitor-version 1.10.00 --system-version 1.10.00)
if [ "$usb" = 1 ]; then emulator_args+=(--socket "$work/usb.sock"); fi
"$build/emulator/kvzs2-emulator" "${emulator_args[@]}" > "$work/emulator.out" 2>&1 &
emulator_pid=$!
wanted="$work/ttyKVZ"
if [ "$usb" = 1 ]; then wanted="$work/usb.sock"; fi
for _ in $(seq 1 100); do
  [ -e "$wanted" ] && break
  kill -0 "$emulator_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -e "$wanted" ]; then
  echo "The emulated programmer did not start:" >&2
  cat "$work/emulator.out" >&2
  exit 1
fi
cat "$work/emulator.out"

export WINKVZ2_HOME="$home" WINKVZ2_PROFILE="$profile" WINKVZ2_COM1="$work/ttyKVZ"
if [ "$usb" = 1 ]; then export PIPELINK_EMULATOR="$work/usb.sock"; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: the program runs offscreen (set DISPLAY, or use xvfb-run)." >&2
  export QT_QPA_PLATFORM=offscreen
fi
echo "Starting WinKVZ2 over $interface (program folder $home)."
# Relative names (the start-up script list's script) resolve in the program folder.
status=0
(cd "$home" && "$build/app/WinKVZ2" "${program_args[@]}") || status=$?
exit "$status"
