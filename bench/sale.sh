#!/usr/bin/env bash
# Sale benchmark: median of 5 ten-ticket cash sales in the real window, from "Confirmar" in the
# cash dialog to the last page at the virtual printer, split into service, page and print.
# Usage: bash bench/sale.sh   (run scripts/build first; RUNS=n for another count)
# On the default port 4010 it takes the end-to-end tests' lock. A build of its own for another
# port runs beside them:
#   cmake -S . -B build-bench -DPDV_SERVICE_URL=http://127.0.0.1:4023/v2/pdv && cmake --build build-bench
#   PDV_BUILD_DIR=build-bench PDV_SANDBOX_PORT=4023 bash bench/sale.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${PDV_BUILD_DIR:-}" ]; then export PDV_BUILD_DIR=$(realpath "$PDV_BUILD_DIR"); fi
if [ "${PDV_SANDBOX_PORT:-4010}" = 4010 ]; then
  exec flock /tmp/pdv-e2e.lock bash scripts/session-run node bench/sale.mjs
fi
exec bash scripts/session-run node bench/sale.mjs
