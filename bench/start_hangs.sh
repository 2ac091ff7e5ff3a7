#!/usr/bin/env bash
# Start-hang benchmark: N starts of the terminal under a CPU load this script makes itself (busy
# loops on most cores, each bounded in time), counting
#   hangs     starts whose splash phase never ended within START_LIMIT seconds;
#   retries   starts that ended it only after the host loaded the main page again (a web process
#             that ended, stopped answering or whose page never reported);
#   start     ms from exec to the end of the splash phase (median, 90th percentile, worst).
# Prints figures, asserts nothing. Each start runs in a temporary data folder of its own; LANES
# starts run side by side, each lane in its own session bus and display (one terminal per user
# and session), so the lanes add to the load too.
# Usage: bash bench/start_hangs.sh [path/to/pdv]   (run scripts/build first)
# Environment: STARTS (100), LANES (3), BUSY (cores kept busy: all but three), START_LIMIT (60).
set -euo pipefail
cd "$(dirname "$0")/.."
pdv=$(realpath "${1:-build/src/pdv}")
starts=${STARTS:-100}
lanes=${LANES:-3}
cores=$(nproc)
busy=${BUSY:-$((cores > 3 ? cores - 3 : 1))}
limit=${START_LIMIT:-60}

# One lane: its share of the starts, one after the other; one line per start:
# "ok|hang retries start_ms why".
if [ -n "${PDV_BENCH_LANE:-}" ]; then
  for _ in $(seq 1 "$PDV_BENCH_LANE"); do
    work=$(mktemp -d)
    log="$work/output.log"
    begin=$(date +%s%N)
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" \
      "$pdv" >"$log" 2>&1 &
    pid=$!
    outcome=hang
    ms=-
    for _ in $(seq 1 $((limit * 50))); do
      if grep -q "splash closed, main window shown" "$log"; then
        outcome=ok
        ms=$((($(date +%s%N) - begin) / 1000000))
        break
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.02
    done
    # A lane whose virtual display went away says so at once: not a start of the terminal's own.
    if grep -q "cannot open the display" "$log"; then outcome=no-display; fi
    retries=$(grep -c "loading the main page again" "$log" || true)
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ "$outcome" != ok ] || [ "$retries" -gt 0 ]; then
      mkdir -p "$PDV_BENCH_KEEP"
      cp "$log" "$PDV_BENCH_KEEP/$(date +%s%N).$outcome.log"
    fi
    # Why the first new load was needed: the start of its log line.
    reason=$(grep -o "WARNING \*\*: [0-9:.]* [^;]*; loading the main page again" "$log" | head -1 |
      sed 's/^WARNING \*\*: [0-9:.]* //; s/; loading the main page again//; s/ /_/g' || true)
    echo "$outcome $retries $ms ${reason:--}"
    rm -rf "$work"
  done
  exit 0
fi

kept=$(mktemp -d)
results=$(mktemp)
# The load: busy loops that end by themselves however this script ends.
load_seconds=$((starts * 20 / lanes + 120))
for _ in $(seq 1 "$busy"); do
  timeout "$load_seconds" sh -c 'while :; do :; done' &
done
loads=$(jobs -p)
stop_load() { kill $loads 2>/dev/null || true; }
trap stop_load EXIT

echo "starts: $starts in $lanes lanes; busy loops on $busy of $cores cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
per_lane=$(((starts + lanes - 1) / lanes))
lane_pids=()
for lane in $(seq 1 "$lanes"); do
  PDV_BENCH_LANE=$per_lane PDV_BENCH_KEEP="$kept" START_LIMIT="$limit" \
    bash scripts/session-run bash "$0" "$pdv" >>"$results.$lane" 2>/dev/null &
  lane_pids+=($!)
  sleep 3 # xvfb-run -a picks a free display: lanes started together would pick the same one
done
wait "${lane_pids[@]}" || true
cat "$results".* >"$results"
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# Only the lanes' own lines count: the session prints beside them.
awk '
  $1 !~ /^(ok|hang|no-display)$/ { next }
  $1 == "no-display" { lost++; next }
  { n++; if ($1 == "hang") hangs++; if ($2 > 0) { retried++; why[$4]++ } if ($1 == "ok") print $3 > "/dev/stderr" }
  END {
    printf "starts %d  hangs %d  starts that needed a retry %d  (runs without a display, not counted: %d)\n", n, hangs, retried, lost
    for (w in why) printf "  retried because %s: %d\n", w, why[w]
  }' \
  "$results" 2>"$results.ms"
sort -n "$results.ms" | awk '
  { a[NR] = $1 }
  END { if (NR) printf "start (ms): median %d  p90 %d  worst %d\n", a[int((NR + 1) / 2)], a[int(NR * 0.9 + 0.5)], a[NR] }'
echo "logs of the starts that hung or retried: $kept"
rm -f "$results" "$results".*
