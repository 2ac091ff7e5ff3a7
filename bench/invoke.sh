#!/usr/bin/env bash
# `pdv invoke` start-to-answer time with a month of sales in the ledger (30 days x 1,000 sales,
# made by bench/ledger_bench.cpp): a command that never reads the ledger (get_system_info) beside
# one that does (ledger_status), and get_system_info on an empty data folder, in one run.
# Medians and p95 in ms over RUNS starts each, interleaved so all see the same load. Prints
# figures, asserts nothing. The data lives in a temporary folder on the disk of DIR (default
# /var/tmp), removed afterwards.
# Usage: bash bench/invoke.sh [path/to/pdv]   (BUILD_DIR defaults to build/; RUNS to 30)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
pdv=$(realpath "${1:-$build/src/pdv}")
runs=${RUNS:-30}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DPDV_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target ledger_bench -j2 >/dev/null
work=$(mktemp -d "${DIR:-/var/tmp}/pdv-invoke-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
month=$work/month empty=$work/empty
mkdir -m 700 -p "$month" "$empty"
# The first ledger command shows where this build keeps its ledger; the month goes there.
XDG_DATA_HOME=$month "$pdv" invoke ledger_status '{"account":"caixa"}' >/dev/null
ledger=$(find "$month" -name ledger.sqlite3 | head -1)
rm -f "$ledger"-wal "$ledger"-shm
"$build/bench/ledger_bench" "$work/fill" 30 1000 1 "$ledger" >/dev/null
echo "== ledger $(du -m "$ledger" | cut -f1) MiB; load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"

ms_of() {  # ms a command takes from start to answer
  local started ended
  started=$(date +%s%N)
  "$@" >/dev/null 2>&1
  ended=$(date +%s%N)
  echo $(((ended - started) / 1000))
}
: >"$work/plain" && : >"$work/ledger" && : >"$work/empty_dir"
for _ in $(seq "$runs"); do
  XDG_DATA_HOME=$month ms_of "$pdv" invoke get_system_info >>"$work/plain"
  XDG_DATA_HOME=$month ms_of "$pdv" invoke ledger_status '{"account":"caixa"}' >>"$work/ledger"
  XDG_DATA_HOME=$empty ms_of "$pdv" invoke get_system_info >>"$work/empty_dir"
done
summary() {  # median and p95 of µs figures, in ms
  sort -n "$1" | awk -v name="$2" '{ v[NR] = $1 } END {
    printf "%-44s median %7.1f ms  p95 %7.1f ms  (%d runs)\n", name, v[int((NR + 1) / 2)] / 1000,
      v[int(NR * 0.95 + 0.999)] / 1000, NR }'
}
summary "$work/plain" "get_system_info, month ledger"
summary "$work/ledger" "ledger_status, month ledger"
summary "$work/empty_dir" "get_system_info, empty data folder"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
