#!/usr/bin/env bash
# Ledger benchmark of the window: the real window against a month of sales in the ledger. Prints, per run,
#   login   ms from pressing "Entrar" to the event list, with an empty ledger and with 30 days
#           of 1,000 sales each (the ratio of the medians is the figure: goal <= 1.1);
#   day     ms from pressing "Vendas do dia" to the first rows of its table and to all 1,000 sales
#           of the day (goal <= 300 to open).
# The month is written straight into ledger.sqlite3 with the sqlite3 shell after the host made
# the file (`pdv invoke ledger_status`). Asserts nothing.
# HOME_WAIT_MS (3000): how long the run stays on the sale home before pressing "Vendas do dia".
# Usage: bash bench/ledger-window.sh   (run scripts/build first; RUNS=n for another count)
# The sandbox listens on 127.0.0.1:4010: run it inside a network namespace of your own when
# others may run the end-to-end tests on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${PDV_BUILD_DIR:-}" ]; then export PDV_BUILD_DIR=$(realpath "$PDV_BUILD_DIR"); fi
exec flock /tmp/pdv-e2e.lock bash scripts/session-run node bench/ledger_window.mjs
