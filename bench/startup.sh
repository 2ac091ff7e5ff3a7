#!/usr/bin/env bash
# Start-up benchmark of the terminal against the floor of WebKitGTK (bench/floor.cpp: one window,
# one web view on a tiny custom-scheme page, the terminal's drawing settings). Each run starts
# both, one after the other, in alternating order, so both see the same load:
#   start    ms from exec to the floor's first script / the terminal's end of the splash phase
#            (the page's close_splashscreen);
#   memory   proportional memory (PSS, /proc/PID/smaps_rollup) once idle, split into the host
#            process, its WebKit web process(es) and its network process;
#   CPU      ms of processor time the host and its web process(es) took by then: unlike the
#            start, it barely moves with the machine's load, so it tells where a start went;
# and for the terminal where the start went (its page's start-up timeline). Medians and the
# terminal/floor ratios at the end, with the load average; then the main page's first-load files
# and the executable's size.
# Prints figures, asserts nothing. Takes about RUNS × (2 × IDLE_SECONDS + 6) s.
# Usage: bash bench/startup.sh [path/to/pdv [path/to/webkit_floor]]   (run scripts/build first)
# Environment: RUNS (5), IDLE_SECONDS (5: memory is read this long after the start ended).
# WebKit processes of other programs (an end-to-end run beside this one) share library pages
# with ours and lower every PSS figure; the runs say so when it happens. Compare ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
pdv=$(realpath "${1:-build/src/pdv}")
floor=$(realpath "${2:-$(dirname "$pdv")/../bench/webkit_floor}")
runs=${RUNS:-5}
idle_seconds=${IDLE_SECONDS:-5}

# Windows need a display and a session bus: run inside our own when there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${PDV_BENCH_INNER:-}" ]; then
  PDV_BENCH_INNER=1 exec bash scripts/session-run bash "$0" "$pdv" "$floor"
fi

pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
# Private pages alone. WebKit processes of other programs still lower them a little: library
# pages they touch too are no longer ours alone.
private_kb() { awk '/^Private_(Clean|Dirty):/ {kb += $2} END {print kb + 0}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
descendants() {
  local children
  children=$(pgrep -P "$1" || true)
  for c in $children; do echo "$c"; descendants "$c"; done
}
mb() { awk "BEGIN {printf \"%.1f\", $1/1024}"; }
median() { sort -n | awk '{a[NR]=$1} END {if (NR) print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2); else print "-"}'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
# User + system time so far, in ms (fields 14 and 15 of /proc/PID/stat, in clock ticks).
cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{print int(($14 + $15) * 1000 / hz)}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Starts one program, waits for its ready line, idles, reads its memory and stops it. Prints
# "start_ms host_kb web_kb network_kb others started_ms host_private_kb web_private_kb host_cpu_ms
# web_cpu_ms".
measure() {
  local kind=$1 work log start pid ready_line ready="" host_kb web_kb=0 net_kb=0 kb others
  local host_priv web_priv=0 host_cpu web_cpu=0
  work=$(mktemp -d)
  log="$work/output.log"
  if [ "$kind" = floor ]; then ready_line="floor: first script"; else ready_line="splash closed, main window shown"; fi
  start=$(date +%s%N)
  if [ "$kind" = floor ]; then
    "$floor" >"$log" 2>&1 &
  else
    PDV_PAGE_CONSOLE=1 XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" "$pdv" >"$log" 2>&1 &
  fi
  pid=$!
  for _ in $(seq 1 3000); do # up to 60 s
    if grep -q "$ready_line" "$log"; then ready=$(date +%s%N); break; fi
    sleep 0.02
  done
  sleep "$idle_seconds"
  host_kb=$(pss_kb "$pid")
  host_priv=$(private_kb "$pid")
  host_cpu=$(cpu_ms "$pid")
  for child in $(descendants "$pid"); do
    kb=$(pss_kb "$child")
    case "$(cat "/proc/$child/comm" 2>/dev/null)" in
      WebKitNetworkPr*) net_kb=$((net_kb + kb)) ;;
      *)
        web_kb=$((web_kb + kb))
        web_priv=$((web_priv + $(private_kb "$child")))
        web_cpu=$((web_cpu + $(cpu_ms "$child")))
        ;;
    esac
  done
  others=$(pgrep -f 'WebKit(Web|Network)Process' | grep -cvxF -f <(descendants "$pid"; echo "$pid") || true)
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local start_ms="never"
  if [ -n "$ready" ]; then start_ms=$(((ready - start) / 1000000)); fi
  cp "$log" "$results.$kind.log"
  rm -rf "$work"
  echo "$start_ms $host_kb $web_kb $net_kb $others $((start / 1000000)) $host_priv $web_priv $host_cpu $web_cpu"
}

echo "load average before: $(load)"
row() { printf '%-4s %-8s %7s %7s %7s %7s %7s  %7s %7s  %7s %7s  %8s %7s %7s\n' "$@"; }
row run program start host web network total host web host web "page nav" script session
row "" "" "(ms)" "PSS MB" "PSS MB" "PSS MB" "PSS MB" "priv MB" "priv MB" "CPU ms" "CPU ms" "(ms)" "(ms)" "(ms)"
results=$(mktemp)
for run in $(seq 1 "$runs"); do
  if [ $((run % 2)) = 1 ]; then order="floor terminal"; else order="terminal floor"; fi
  for kind in $order; do
    read -r start_ms host_kb web_kb net_kb others started_ms host_priv web_priv host_cpu web_cpu \
      <<<"$(measure "$kind")"
    if [ "$others" -gt 0 ]; then
      echo "run $run $kind: $others WebKit processes of other programs were running: PSS reads low" >&2
    fi
    nav="-"; script="-"; session="-"
    if [ "$kind" = terminal ]; then
      # The page's timeline: "startup: origin=<epoch ms> html=.. script=.. session=.."
      timeline=$(grep -o 'startup: origin=[0-9]* .*' "$results.$kind.log" | head -1 || true)
      origin=$(sed -n 's/.*origin=\([0-9]*\).*/\1/p' <<<"$timeline")
      step() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$timeline"; }
      if [ -n "$origin" ]; then
        nav=$((origin - started_ms)) # process start to the main page's navigation start
        script=$(step script); session=$(step session)
      fi
    fi
    total_kb=$((host_kb + web_kb + net_kb))
    row "$run" "$kind" "$start_ms" "$(mb "$host_kb")" "$(mb "$web_kb")" "$(mb "$net_kb")" \
      "$(mb "$total_kb")" "$(mb "$host_priv")" "$(mb "$web_priv")" "$host_cpu" "$web_cpu" "$nav" \
      "${script:--}" "${session:--}"
    echo "$kind $start_ms $host_kb $web_kb $net_kb $total_kb $host_priv $web_priv $host_cpu $web_cpu $nav ${script:--} ${session:--}" >>"$results"
  done
done
col() { awk -v k="$1" -v c="$2" '$1 == k && $c ~ /^[0-9]+$/ {print $c}' "$results" | median; }
for kind in floor terminal; do
  row median "$kind" "$(col "$kind" 2)" "$(mb "$(col "$kind" 3)")" "$(mb "$(col "$kind" 4)")" \
    "$(mb "$(col "$kind" 5)")" "$(mb "$(col "$kind" 6)")" "$(mb "$(col "$kind" 7)")" \
    "$(mb "$(col "$kind" 8)")" "$(col "$kind" 9)" "$(col "$kind" 10)" "$(col "$kind" 11)" \
    "$(col "$kind" 12)" "$(col "$kind" 13)"
done
ratio() { awk -v a="$(col terminal "$1")" -v b="$(col floor "$1")" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
diff_mb() { awk -v a="$(col terminal "$1")" -v b="$(col floor "$1")" 'BEGIN {printf "%+.1f", (a - b) / 1024}'; }
diff_ms() { awk -v a="$(col terminal "$1")" -v b="$(col floor "$1")" 'BEGIN {printf "%+d", a - b}'; }
echo "terminal / floor: start $(ratio 2), PSS $(ratio 6) (host $(diff_mb 3) MB, web $(diff_mb 4) MB, network $(diff_mb 5) MB); private: host $(diff_mb 7) MB, web $(diff_mb 8) MB; CPU: host $(diff_ms 9) ms, web $(diff_ms 10) ms"
echo "page columns: ms after the main page's navigation start (app script running, session settled)"
echo "load average after: $(load)"
rm -f "$results" "$results".*.log

# The main page's first load: the files index.html names (script, preloaded modules, style
# sheet), raw and compressed; the host serves them decompressed from the executable.
ui_out=$(dirname "$pdv")/../ui-out
if [ -f "$ui_out/index.html" ]; then
  grep -oE '(src|href)="/assets/[^"]+\.(js|css)"' "$ui_out/index.html" | sed 's/.*"\/\(.*\)"/\1/' |
    while read -r file; do
      printf 'first load: %-40s %8s bytes (%s gzip -9)\n' "$file" "$(stat -c %s "$ui_out/$file")" \
        "$(gzip -9c "$ui_out/$file" | wc -c)"
    done
fi

stripped=$(mktemp)
strip -o "$stripped" "$pdv"
printf 'executable: %s bytes (%s bytes stripped of debug info)\n' "$(stat -c %s "$pdv")" \
  "$(stat -c %s "$stripped")"
rm -f "$stripped"
