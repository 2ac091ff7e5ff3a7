#!/usr/bin/env bash
# Start-up benchmark of the terminal: for 5 runs, the time from process start to the end of the
# splash phase (the page's close_splashscreen), then the resident memory of the host and its WebKit
# processes once idle; and the size of the executable. Prints figures, asserts nothing.
# Usage: bash bench/startup.sh [path/to/pdv]   (builds are not made here: run scripts/build first)
set -euo pipefail
cd "$(dirname "$0")/.."
pdv=$(realpath "${1:-build/src/pdv}")
runs=${RUNS:-5}
idle_seconds=${IDLE_SECONDS:-3}

# Windows need a display and a session bus: run inside our own when there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${PDV_BENCH_INNER:-}" ]; then
  PDV_BENCH_INNER=1 exec bash scripts/session-run bash "$0" "$pdv"
fi

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
descendants() {
  local children
  children=$(pgrep -P "$1" || true)
  for c in $children; do echo "$c"; descendants "$c"; done
}

printf '%-4s %12s %12s %14s %s\n' run "splash (ms)" "host (MB)" "webkit (MB)" "webkit processes"
for run in $(seq 1 "$runs"); do
  work=$(mktemp -d)
  log="$work/stderr.log"
  start=$(date +%s%N)
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" "$pdv" 2>"$log" &
  pid=$!
  closed=""
  for _ in $(seq 1 1200); do  # up to 60 s
    if grep -q "splash closed, main window shown" "$log"; then closed=$(date +%s%N); break; fi
    sleep 0.05
  done
  sleep "$idle_seconds"
  host_kb=$(rss_kb "$pid")
  webkit_kb=0; names=()
  for child in $(descendants "$pid"); do
    webkit_kb=$((webkit_kb + $(rss_kb "$child")))
    names+=("$(cat "/proc/$child/comm" 2>/dev/null || echo '?')")
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$closed" ]; then splash_ms=$(( (closed - start) / 1000000 )); else splash_ms="never"; fi
  printf '%-4s %12s %12s %14s %s\n' "$run" "$splash_ms" "$(awk "BEGIN {printf \"%.1f\", $host_kb/1024}")" \
    "$(awk "BEGIN {printf \"%.1f\", $webkit_kb/1024}")" "${names[*]}"
  rm -rf "$work"
done

stripped=$(mktemp)
strip -o "$stripped" "$pdv"
printf 'executable: %s bytes (%s bytes stripped of debug info)\n' "$(stat -c %s "$pdv")" \
  "$(stat -c %s "$stripped")"
rm -f "$stripped"
