#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + ASan + UBSan) and runs each for a bounded time,
# then prints executions, crashes and coverage per target and in total.
# Usage: bash fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]   (default 60 s; all targets)
#   targets: print (parser, renderers, PNG raster, formatters), bridge (argument handling and
#   dispatch), print_path (the whole print into a loopback printer that answers as one,
#   fuzz/answering_printer.h).
# Seeds come from fuzz/corpus/<target>; new inputs and findings stay in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(print bridge print_path)
out=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S fuzz -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" --target "${targets[@]/%/_fuzzer}" -j2 >/dev/null

# Page files go to a private temp dir so anything left behind would show.
export TMPDIR=$PWD/$out/tmp
mkdir -p "$TMPDIR"
total_runs=0
total_crashes=0
summary=()
for target in "${targets[@]}"; do
  corpus=$out/corpus/$target
  findings=$out/findings/$target
  mkdir -p "$corpus" "$findings"
  log=$out/$target.log
  status=0
  # The first corpus directory receives new inputs; the repository's seeds are only read.
  "$out/${target}_fuzzer" "$corpus" "fuzz/corpus/$target" -max_total_time="$seconds" \
    -max_len=4096 -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$findings/" \
    -print_final_stats=1 >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  crashes=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  [ "$status" -eq 0 ] || [ "$crashes" -gt 0 ] || crashes="1 (exit $status, see $log)"
  total_runs=$((total_runs + ${runs:-0}))
  [[ "$crashes" =~ ^[0-9]+$ ]] && total_crashes=$((total_crashes + crashes)) || total_crashes=$((total_crashes + 1))
  summary+=("$(printf '%-11s executions %12s  crashes %s  coverage (edges) %s' "$target" "${runs:-0}" "$crashes" "${coverage:-?}")")
done
left=$(find "$TMPDIR" -name '.tmp*.png' | wc -l)
printf '%s\n' "${summary[@]}"
printf '%-11s executions %12s  crashes %s\n' total "$total_runs" "$total_crashes"
echo "page files left behind: $left"
[ "$total_crashes" -eq 0 ] && [ "$left" -eq 0 ]
