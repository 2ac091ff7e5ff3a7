#!/usr/bin/env bash
# Fault probe of the terminal's sale recovery (see README.md). Run it inside a network namespace
# of its own: it listens on 127.0.0.1:4010 (the sandbox) and on loopback printer addresses.
# Usage: bash bench/fault-probe/run.sh [--seed N] [--trials N] [--only KIND,...] [--keep]
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -n "${PDV_BUILD_DIR:-}" ]; then export PDV_BUILD_DIR=$(realpath "$PDV_BUILD_DIR"); fi
# A keyring of its own, as the end-to-end runner gives each file, so the user's stays untouched.
home=$(mktemp -d /tmp/pdv-fault-probe-session-XXXXXX)
trap 'rm -rf "$home"' EXIT
XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" \
  bash scripts/session-run node bench/fault-probe/probe.mjs "$@"
