#!/usr/bin/env bash
# Soak benchmark: SALES (1000) product sales in one window of the real terminal against the
# sandbox service (restocked before every block) and the virtual printer; every EVERY (100) sales
# it prints the time per sale, the PSS and private memory of the host and web processes, the
# host's open descriptors, the files left in the temporary directory and the sales journal's
# size, then compares what the page holds at the first block's end and at the last sale.
# Prints figures, asserts nothing; 1,000 sales take about 30 minutes on a quiet machine.
# Usage: bash bench/soak.sh   (run scripts/build first)
# On the default port 4010 it takes the end-to-end tests' lock. A build of its own for another
# port runs beside them: PDV_BUILD_DIR=build-bench PDV_SANDBOX_PORT=4023 bash bench/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${PDV_BUILD_DIR:-}" ]; then export PDV_BUILD_DIR=$(realpath "$PDV_BUILD_DIR"); fi
if [ "${PDV_SANDBOX_PORT:-4010}" = 4010 ]; then
  exec flock /tmp/pdv-e2e.lock bash scripts/session-run node bench/soak.mjs
fi
exec bash scripts/session-run node bench/soak.mjs
