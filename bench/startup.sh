#!/usr/bin/env bash
# Start-up benchmark of the terminal: for each run, the time from process start to the end of the
# splash phase (the page's close_splashscreen), where that time went (from the page's start-up
# timeline), then the proportional memory (PSS, /proc/PID/smaps_rollup) of the host and each of its
# WebKit processes once idle; medians at the end, with the load average; and the executable size.
# Prints figures, asserts nothing.
# Usage: bash bench/startup.sh [path/to/pdv]   (builds are not made here: run scripts/build first)
# Environment: RUNS (5), IDLE_SECONDS (5: memory is read this long after the splash closed).
set -euo pipefail
cd "$(dirname "$0")/.."
pdv=$(realpath "${1:-build/src/pdv}")
runs=${RUNS:-5}
idle_seconds=${IDLE_SECONDS:-5}

# Windows need a display and a session bus: run inside our own when there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${PDV_BENCH_INNER:-}" ]; then
  PDV_BENCH_INNER=1 exec bash scripts/session-run bash "$0" "$pdv"
fi

pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
descendants() {
  local children
  children=$(pgrep -P "$1" || true)
  for c in $children; do echo "$c"; descendants "$c"; done
}
mb() { awk "BEGIN {printf \"%.1f\", $1/1024}"; }
median() { sort -n | awk '{a[NR]=$1} END {if (NR) print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2); else print "-"}'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-4s %8s %9s %9s %9s %9s %8s %9s %9s  %s\n' run "splash" "page nav" "main.js" "script" \
  "session" "host" "webkit" "total" "webkit processes (PSS MB)"
printf '%-4s %8s %9s %9s %9s %9s %8s %9s %9s\n' "" "(ms)" "(ms)" "(ms)" "(ms)" "(ms)" "(MB)" "(MB)" "(MB)"
results=$(mktemp)
for run in $(seq 1 "$runs"); do
  work=$(mktemp -d)
  log="$work/output.log"
  start=$(date +%s%N)
  PDV_PAGE_CONSOLE=1 XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" "$pdv" >"$log" 2>&1 &
  pid=$!
  closed=""
  for _ in $(seq 1 1200); do # up to 60 s
    if grep -q "splash closed, main window shown" "$log"; then closed=$(date +%s%N); break; fi
    sleep 0.02
  done
  sleep "$idle_seconds"
  host_kb=$(pss_kb "$pid")
  webkit_kb=0; names=()
  for child in $(descendants "$pid"); do
    kb=$(pss_kb "$child")
    webkit_kb=$((webkit_kb + kb))
    names+=("$(cat "/proc/$child/comm" 2>/dev/null || echo '?'):$(mb "$kb")")
  done
  # WebKit processes of other programs share library pages with ours and lower our PSS.
  others=$(pgrep -f 'WebKit(Web|Network)Process' | grep -cvxF -f <(descendants "$pid"; echo "$pid") || true)
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ "$others" -gt 0 ]; then
    echo "run $run: $others WebKit processes of other programs were running: memory reads low" >&2
  fi
  # The page's timeline: "startup: origin=<epoch ms> html=.. main.js=.. dom=.. script=.. home=.. session=.. close=.."
  timeline=$(grep -o 'startup: origin=[0-9]* .*' "$log" | head -1 || true)
  origin=$(sed -n 's/.*origin=\([0-9]*\).*/\1/p' <<<"$timeline")
  step() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$timeline"; }
  start_ms=$((start / 1000000))
  nav="-"; js="-"; script="-"; session="-"
  if [ -n "$origin" ]; then
    nav=$((origin - start_ms)) # process start to the main page's navigation start
    js=$(step 'main\.js'); script=$(step script); session=$(step session)
  fi
  if [ -n "$closed" ]; then splash_ms=$(((closed - start) / 1000000)); else splash_ms="never"; fi
  total_kb=$((host_kb + webkit_kb))
  printf '%-4s %8s %9s %9s %9s %9s %8s %9s %9s  %s\n' "$run" "$splash_ms" "$nav" "${js:--}" "${script:--}" \
    "${session:--}" "$(mb "$host_kb")" "$(mb "$webkit_kb")" "$(mb "$total_kb")" "${names[*]}"
  echo "$splash_ms $nav ${js:--} ${script:--} ${session:--} $host_kb $webkit_kb $total_kb" >>"$results"
  rm -rf "$work"
done
col() { awk -v c="$1" '$c ~ /^[0-9]+$/ {print $c}' "$results" | median; }
printf '%-4s %8s %9s %9s %9s %9s %8s %9s %9s\n' median "$(col 1)" "$(col 2)" "$(col 3)" "$(col 4)" "$(col 5)" \
  "$(mb "$(col 6)")" "$(mb "$(col 7)")" "$(mb "$(col 8)")"
echo "page columns: ms after the main page's navigation start (main.js loaded, app script running, session settled)"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -f "$results"

stripped=$(mktemp)
strip -o "$stripped" "$pdv"
printf 'executable: %s bytes (%s bytes stripped of debug info)\n' "$(stat -c %s "$pdv")" \
  "$(stat -c %s "$stripped")"
rm -f "$stripped"
