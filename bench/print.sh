#!/usr/bin/env bash
# Print benchmark: page render + raster times, a 50-ticket print into the virtual printer, and the
# peer encoder (@point-of-sale/receipt-printer-encoder) on the same 50 wide pages, side by side.
# Usage: bash bench/print.sh   (BUILD_DIR defaults to build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DPDV_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target print_bench virtual-printer -j2 >/dev/null
[ -d bench/node_modules/pngjs ] || (cd bench && npm ci --no-audit --no-fund >/dev/null)

work=$(mktemp -d)
address=127.0.24.1
"$build/tools/virtual-printer/virtual-printer" --host "$address" --port 9100 --out "$work/printed" \
  >"$work/printer.log" 2>&1 &
printer_pid=$!
trap 'kill "$printer_pid" 2>/dev/null || true; wait "$printer_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do grep -q '^listening on' "$work/printer.log" 2>/dev/null && break; sleep 0.1; done

echo "== load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
"$build/bench/print_bench" "$address" "$work/pages" | tee "$work/ours.txt" | grep -v '^OURS_'
ours=$(sed -n 's/^OURS_PNG_TO_RASTER //p' "$work/ours.txt")
peer=$(node bench/peer_raster.mjs "$work/pages")
echo "== 50 wide PNG pages to GS v 0 raster bytes (decode + threshold 128 + encode)"
OURS="$ours" PEER="$peer" node -e '
  const ours = JSON.parse(process.env.OURS), peer = JSON.parse(process.env.PEER);
  const line = (name, r) => console.log(`${name.padEnd(40)} total ${r.total_ms.toFixed(1).padStart(8)} ms, median ${r.median_ms.toFixed(2).padStart(7)} ms a page, ${r.bytes} bytes`);
  line("this engine (fit to 512 dots)", ours);
  line("receipt-printer-encoder + pngjs", peer);
  console.log(`peer / this engine, median a page: ${(peer.median_ms / ours.median_ms).toFixed(1)}x`);'
echo "pages the virtual printer received: $(wc -l <"$work/printed/pages.jsonl")"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
