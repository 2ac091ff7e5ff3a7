#!/usr/bin/env bash
# The long fuzzing run: each of the print, print_path and bridge targets to a number of executions
# (default 20 million), split over parallel processes sharing one corpus, then the executions
# and findings per target. print_path prints every job to a local printer that answers as one.
# Usage: bash fuzz/long-run.sh [EXECUTIONS_PER_TARGET] [JOBS] [TARGET...]   (default 20000000 4)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20000000}
jobs=${2:-4}
shift 2 || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(print print_path bridge)
out=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S fuzz -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" --target "${targets[@]/%/_fuzzer}" -j"$jobs" >/dev/null
export TMPDIR=$PWD/$out/tmp
mkdir -p "$TMPDIR"
failed=0
for target in "${targets[@]}"; do
  corpus=$out/corpus/$target
  findings=$out/findings/$target
  mkdir -p "$corpus" "$findings" "$out/long"
  started=$(date +%s)
  pids=()
  for job in $(seq 1 "$jobs"); do
    "$out/${target}_fuzzer" "$corpus" "fuzz/corpus/$target" -runs=$((runs / jobs)) \
      -max_len=4096 -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$findings/" \
      -print_final_stats=1 >"$out/long/$target.$job.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  executed=$(cat "$out"/long/"$target".*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ n += $1 } END { print n + 0 }')
  crashes=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  printf '%-11s executions %12s  findings %s  in %s s\n' "$target" "${executed:-0}" "$crashes" \
    "$(($(date +%s) - started))"
  [ "$status" -eq 0 ] && [ "$crashes" -eq 0 ] || failed=1
done
exit "$failed"
