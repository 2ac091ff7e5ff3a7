#!/usr/bin/env bash
# Sales ledger benchmark: one change of one sale with DAYS x PER_DAY sales in the ledger (median
# and p95), against the same change made the former JSON journal's way (the whole document
# rewritten with fsync and rename), in one run; the day's and the open sales' queries; opening
# the ledger. Goal: a change's median <= 1 ms at 30 x 1,000. The data lives in a temporary
# folder on the disk of DIR (default /var/tmp), removed afterwards.
# Usage: bash bench/ledger.sh [DAYS PER_DAY CHANGES]   (BUILD_DIR defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DPDV_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target ledger_bench -j2 >/dev/null
work=$(mktemp -d "${DIR:-/var/tmp}/pdv-ledger-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "== load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores); $(df -T "$work" | awk 'NR==2{print $2}') at $work"
"$build/bench/ledger_bench" "$work/run" "${1:-30}" "${2:-1000}" "${3:-200}"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
