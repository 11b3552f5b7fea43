#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) into build-fuzz and runs
# them, each from its seed corpus (fuzz/corpus/TARGET) and what earlier runs found
# (build-fuzz/corpus/TARGET):
#   scripts/fuzz.sh                    every target, 60 seconds each
#   scripts/fuzz.sh TARGET [SECONDS]   one target (or "all"), as long as asked
# A crash, leak, overflow or time-out (10 s on one input) ends the run with status 1 and leaves
# the input in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
all=(fuzz_m3u fuzz_title_analysis fuzz_preferences fuzz_watch_history fuzz_download_names fuzz_xmltv_scan
  fuzz_stored_lists fuzz_remote_answers)
which=${1:-all}
seconds=${2:-60}
if [ "$which" = all ]; then targets=("${all[@]}"); else targets=("$which"); fi

scripts/setup.sh
VELMO_BUILD_TARGETS="${targets[*]}" scripts/build.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVELMO_FUZZ=ON \
  -DVELMO_BUILD_TESTS=OFF -DVELMO_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  log=build-fuzz/$target.log
  status=0
  "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$target-" "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1 ||
    status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "$target: ${runs:-?} inputs in $seconds s (${speed:-?}/s), corpus $(ls "build-fuzz/corpus/$target" | wc -l) files"
  if [ "$status" -ne 0 ]; then
    grep -A40 -E '^==[0-9]+==ERROR|runtime error|ERROR: libFuzzer' "$log" | head -80 >&2
    echo "$target found a fault (full output: $log; input: build-fuzz/crashes/)" >&2
    exit 1
  fi
done
