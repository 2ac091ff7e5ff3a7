#!/usr/bin/env bash
# Print job scale benchmark: a one-ticket and a 3,000-ticket job into an always-ready local
# printer (127.0.24.2:9100). Prints, for each, the time from the command to the first page's
# first byte at the printer, the whole job's time, and the most open files and temporary bytes
# the printing process had at any moment. Goals for 3,000 tickets: first page <= 300 ms,
# <= 16 open files, <= 32 MB temporary bytes. Run inside a network namespace of your own.
# Usage: bash bench/print_stream.sh [TICKETS...]   (BUILD_DIR defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DPDV_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target print_stream_bench -j2 >/dev/null
echo "== load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
"$build/bench/print_stream_bench" 127.0.24.2 "$@"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
