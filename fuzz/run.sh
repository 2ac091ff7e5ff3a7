#!/usr/bin/env bash
# Builds the printing engine's fuzz target with clang (libFuzzer + ASan + UBSan) and runs it for a
# bounded time. Usage: bash fuzz/run.sh [SECONDS]   (default 60). Findings land in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
cmake -S fuzz -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" --target print_fuzzer -j2 >/dev/null

# Seeds: one job of each kind, prefixed with its stage byte (see print_fuzzer.cpp).
corpus=$out/corpus
mkdir -p "$corpus"
ticket='{"evento":{"nome":"Show","data":"01/02","hora":"20:00"},"setor":{"nome":"Pista"},"lugar":"A1","tipoingresso":{"tipo":"inteira","nome":"Inteira"},"valor":10.5,"codigo":"ABC123","numero":1,"responsavel":{"nome":"X","cnpj":"12345678000190","telefone":"11987654321"}}'
voucher='{"evento":{"nome":"Bar","data":"01/02","hora":"20:00","tipo":7},"produto":{"nome":"Agua"},"valor":0,"codigo":"V1","numero":1}'
printf '\x00%s' '{"printer":{"connectionType":3,"model":"i9","connectionAddress":"127.0.0.1","connectionParams":9100,"paperWidth":58},"job":{"action":"printTicket","payload":{}}}' >"$corpus/job"
printf '\x01%s' "{\"numero\":1,\"quantidade_ingresso\":1,\"pontovenda\":{\"id\":1},\"ticketList\":[$ticket]}" >"$corpus/ticket"
printf '\x82%s' "{\"numero\":1,\"quantidade_voucher\":1,\"pontovenda\":{\"id\":1},\"voucherList\":[$voucher]}" >"$corpus/voucher"
{ printf '\x03'; cat src/assets/images/check.png; } >"$corpus/png"
printf '\x04%s' '1,234.567' >"$corpus/money"

# Page files go to a private temp dir so anything left behind would show.
export TMPDIR=$out/tmp
mkdir -p "$TMPDIR"
"$out/print_fuzzer" "$corpus" -max_total_time="$seconds" -max_len=4096 -timeout=20 \
  -rss_limit_mb=2048 -artifact_prefix="$out/" -print_final_stats=1
left=$(find "$TMPDIR" -name '.tmp*.png' | wc -l)
echo "page files left behind: $left"
[ "$left" -eq 0 ]
