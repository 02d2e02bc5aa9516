#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, in parallel.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd); seconds=$2
targets=$(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
if [ -z "$targets" ]; then echo "no fuzz targets"; exit 0; fi
pids=(); names=()
for t in $targets; do
  name=$(basename "$t")
  corpus="$build/corpus/$name"; mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/$name"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  ( cd "$build" && ASAN_OPTIONS=detect_leaks=1 "$t" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -timeout=10 -print_final_stats=1 "${args[@]}" > "$build/$name.log" 2>&1 ) &
  pids+=($!); names+=("$name")
done
fail=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: passed ($(grep -m1 'stat::number_of_executed_units' "$build/${names[$i]}.log" | awk '{print $2}') runs)"
  else
    echo "fuzz ${names[$i]}: FAILED"; tail -n 40 "$build/${names[$i]}.log"; fail=1
  fi
done
exit $fail
