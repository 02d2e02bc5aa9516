#!/usr/bin/env bash
# Installs what is needed, builds, and runs WinKVZ2 against the emulated
# programmer, with no hardware:
#   scripts/run.sh                 with a display: the program, as a user starts it;
#                                  without one: the demonstration, unattended
#   scripts/run.sh --usb           the same over USB (pipelink's driver stand-in)
#   scripts/run.sh --script FILE   FILE as the start-up script, in script mode
#   scripts/run.sh --emulator "OPTIONS"   options for the emulator (repeatable),
#                                  e.g. --emulator "--target stuck-bit=4010:0:1"
# Further arguments go to the program. The program runs on a copy of
# fixtures/ as its program folder and a profile of its own in a temporary
# folder (preset to the interface); the emulator stops when the program
# ends, and the folder is removed. The demonstration (fixtures/demo.pbt)
# chooses KF8A100, downloads demo.hex, erases, blank-checks, programs,
# verifies, reads the sums and uploads what it reads back; the log and the
# upload's comparison with demo.hex are printed, and the exit status is the
# script's (0 when every line passed).
# Environment: BUILD_DIR (default build), JOBS (parallel build jobs, default
# the number of cores), KEEP_RUN_FOLDER=1 keeps the folder, RUN_TIMEOUT
# (seconds an unattended run may take, default 600). --no-build uses the
# programs already built in BUILD_DIR (no package install, no build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usb=0
build_programs=1
script=""
program_args=()
extra_emulator_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --usb) usb=1 ;;
    --no-build) build_programs=0 ;;
    --script)
      [ $# -ge 2 ] || { echo "--script needs a file" >&2; exit 2; }
      script=$2; shift ;;
    --emulator)
      [ $# -ge 2 ] || { echo "--emulator needs its options" >&2; exit 2; }
      read -r -a words <<< "$2"
      extra_emulator_args+=("${words[@]}"); shift ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) program_args+=("$1") ;;
  esac
  shift
done
if [ -n "$script" ] && [ ! -f "$script" ]; then
  echo "No such script: $script" >&2
  exit 2
fi

# A display someone looks at: X11 or Wayland, or a platform plug-in that
# draws without a window system (eglfs, linuxfb, vnc, ...). Offscreen and
# minimal show nothing.
case "${QT_QPA_PLATFORM:-}" in
  offscreen*|minimal*) display=0 ;;
  ''|xcb*|wayland*)
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then display=1; else display=0; fi ;;
  *) display=1 ;;
esac
demo=0
if [ "$display" = 0 ] && [ -z "$script" ]; then
  demo=1
  script="$root/fixtures/demo.pbt"
fi

build=${BUILD_DIR:-build}
if [ "$build_programs" = 1 ]; then
  "$root/scripts/install-deps.sh"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWINKVZ_GUI=ON -DWINKVZ_SANITIZE=OFF -DWINKVZ_FUZZ=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target WinKVZ2 kvzs2-emulator
fi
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

# The script becomes the start-up script of the program folder (a relative
# name: the start-up script list takes no absolute path on Linux).
if [ -n "$script" ]; then
  script_name=$(basename "$script")
  [ "$demo" = 1 ] || cp "$script" "$home/$script_name"
  printf '[SCRIPT File name]\r\n%s\r\n' "$script_name" > "$home/SCRIPT.INF"
  has_switch=0
  for arg in "${program_args[@]+"${program_args[@]}"}"; do
    if [ "${arg^^}" = SCRIPT ]; then has_switch=1; fi
  done
  [ "$has_switch" = 1 ] || program_args+=(SCRIPT)
fi

# The programmer runs the firmware of the firmware file, so no update is
# offered at start.
emulator_args=(--pty-link "$work/ttyKVZ" --home "$home" --tbl-dir "$home/TBL"
               --monitor-version 1.10.00 --system-version 1.10.00)
if [ "$usb" = 1 ]; then emulator_args+=(--socket "$work/usb.sock"); fi
emulator_args+=("${extra_emulator_args[@]+"${extra_emulator_args[@]}"}")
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

# The data bytes of an Intel HEX file, one "ADDRESS BYTE" line each.
hex_bytes() {
  tr -d '\r' < "$1" | awk '
    function hex(s,   i, v) {
      v = 0
      for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", toupper(substr(s, i, 1))) - 1
      return v
    }
    /^:/ {
      count = hex(substr($0, 2, 2)); address = hex(substr($0, 4, 4)); type = hex(substr($0, 8, 2))
      if (type == 2) base = hex(substr($0, 10, 4)) * 16
      else if (type == 4) base = hex(substr($0, 10, 4)) * 65536
      else if (type == 0)
        for (i = 0; i < count; i++) printf "%08X %s\n", base + address + i, substr($0, 10 + 2 * i, 2)
    }'
}

status=0
if [ -z "$script" ]; then
  echo "Starting WinKVZ2 over $interface (program folder $home)."
  (cd "$home" && "$build/app/WinKVZ2" "${program_args[@]+"${program_args[@]}"}") || status=$?
  exit "$status"
fi

limit=()
if [ "$display" = 0 ]; then
  export QT_QPA_PLATFORM=offscreen
  if [ "$demo" = 1 ]; then
    echo "No display found: WinKVZ2 runs the demonstration unattended (fixtures/demo.pbt)."
    echo "With a display (or xvfb-run scripts/run.sh) the program starts as a user starts it."
  else
    echo "No display found: WinKVZ2 runs $script_name unattended."
    last=$(tr -d '\r' < "$script" | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' | grep -v -e '^$' -e '^;' | tail -n 1)
    if [ "${last^^}" != QT ]; then
      echo "$script_name does not end with QT: the program stays open after it; it is stopped after ${RUN_TIMEOUT:-600} s (Ctrl+C ends it sooner)."
    fi
  fi
  if command -v timeout >/dev/null; then limit=(timeout --signal=TERM --kill-after=30 "${RUN_TIMEOUT:-600}"); fi
fi
echo "Running $script_name over $interface (program folder $home)."
stamp="$work/started"
touch "$stamp"
(cd "$home" && "${limit[@]+"${limit[@]}"}" "$build/app/WinKVZ2" "${program_args[@]}") || status=$?
if [ "$status" = 124 ] && [ ${#limit[@]} -gt 0 ]; then
  echo "The run did not end within ${RUN_TIMEOUT:-600} s and was stopped." >&2
fi

# What the script wrote in the program folder; its log files in full.
written=$(cd "$home" && find . -type f -newer "$stamp" | sed 's|^\./||' | sort)
if [ -n "$written" ]; then
  echo "Files the script wrote in the program folder: $(echo "$written" | paste -s -d ' ')"
fi
while IFS= read -r file; do
  case "${file,,}" in
    *.log) echo "---- $file"; tr -d '\r' < "$home/$file"; echo "----" ;;
  esac
done <<< "$written"

if [ "$demo" = 1 ]; then
  if [ ! -f "$home/demo-upload.hex" ]; then
    echo "No upload: the demonstration ended before UL." >&2
  elif cmp -s <(hex_bytes "$home/demo.hex") <(hex_bytes "$home/demo-upload.hex"); then
    echo "The upload demo-upload.hex holds the $(hex_bytes "$home/demo.hex" | wc -l) bytes of demo.hex: the device holds the file."
  else
    echo "The upload demo-upload.hex differs from demo.hex:" >&2
    diff <(hex_bytes "$home/demo.hex") <(hex_bytes "$home/demo-upload.hex") | head -n 20 >&2 || true
    [ "$status" != 0 ] || status=1
  fi
fi
echo "WinKVZ2 ended with exit status $status."
exit "$status"
