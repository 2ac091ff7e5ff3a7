#!/usr/bin/env bash
# Start-up of two builds of the terminal side by side (two UIs on the same host, say), each run
# starting both one after the other in alternating order, so both see the same load. For each
# start the page's own timeline (ms after the main page's navigation start: app script running,
# session settled) and the time from exec to the end of the splash phase; medians and the
# second/first ratios at the end. The page's share of a start is "session": navigation start to
# the session settled, the part the UI's own files and code decide.
# Prints figures, asserts nothing. Takes about RUNS × 2 × 4 s.
# Usage: bash bench/startup_versus.sh FIRST_PDV SECOND_PDV   (each a built pdv executable)
# Environment: RUNS (10).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: $0 FIRST_PDV SECOND_PDV" >&2
  exit 2
fi
first=$(realpath "$1")
second=$(realpath "$2")
runs=${RUNS:-10}

# Windows need a display and a session bus: run inside our own when there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${PDV_BENCH_INNER:-}" ]; then
  PDV_BENCH_INNER=1 exec bash scripts/session-run bash "$0" "$first" "$second"
fi

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2); else print "-"}'; }

# Starts one terminal on fresh data, waits for the end of its splash phase and stops it. Prints
# "start_ms script_ms session_ms" ("never" or "-" for what did not come).
measure() {
  local pdv=$1 work log start ready="" timeline
  work=$(mktemp -d)
  log="$work/output.log"
  start=$(date +%s%N)
  PDV_PAGE_CONSOLE=1 XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" "$pdv" >"$log" 2>&1 &
  local pid=$!
  for _ in $(seq 1 3000); do # up to 60 s
    if grep -q "splash closed, main window shown" "$log"; then ready=$(date +%s%N); break; fi
    sleep 0.01
  done
  # The timeline line comes just before the splash closes; give it a moment to be written.
  sleep 0.5
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # "startup: origin=<epoch ms> html=.. dom=.. script=.. home=.. session=.. close=.."
  timeline=$(grep -o 'startup: origin=[0-9]* .*' "$log" | head -1 || true)
  step() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$timeline"; }
  local start_ms=never
  if [ -n "$ready" ]; then start_ms=$(((ready - start) / 1000000)); fi
  local script session
  script=$(step script)
  session=$(step session)
  rm -rf "$work"
  echo "$start_ms ${script:--} ${session:--}"
}

results=$(mktemp)
echo "first:  $first"
echo "second: $second"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-4s %-7s %9s %10s %11s\n' run build "start ms" "script ms" "session ms"
for run in $(seq 1 "$runs"); do
  if [ $((run % 2)) = 1 ]; then order="first second"; else order="second first"; fi
  for which in $order; do
    if [ "$which" = first ]; then pdv=$first; else pdv=$second; fi
    read -r start_ms script session <<<"$(measure "$pdv")"
    printf '%-4s %-7s %9s %10s %11s\n' "$run" "$which" "$start_ms" "$script" "$session"
    echo "$which $start_ms $script $session" >>"$results"
  done
done
col() { awk -v k="$1" -v c="$2" '$1 == k && $c ~ /^[0-9]+$/ {print $c}' "$results" | median; }
for which in first second; do
  printf '%-4s %-7s %9s %10s %11s\n' median "$which" "$(col "$which" 2)" "$(col "$which" 3)" \
    "$(col "$which" 4)"
done
ratio() { awk -v a="$(col second "$1")" -v b="$(col first "$1")" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
echo "second / first: start $(ratio 2), script running $(ratio 3), session settled (the page's share) $(ratio 4)"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -f "$results"
