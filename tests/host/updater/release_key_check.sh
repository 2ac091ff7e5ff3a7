#!/usr/bin/env bash
# A release build refuses the test key in any spelling (the bare key line, the key file with
# another comment, the Base64 of that file wrapped over lines) and takes a key of its own. Runs
# the check the configuration of a release runs (cmake/minisign_key.cmake).
#   release_key_check.sh SOURCE_DIR FIXTURES_DIR
set -euo pipefail
source_dir=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
test_key=$(sed -n 's/^set(PDV_TEST_UPDATER_PUBKEY "\(.*\)")$/\1/p' "$source_dir/CMakeLists.txt")

check() {
  (cd "$work" && cmake "-DKEY=$1" "-DTEST_KEY=$test_key" -P "$source_dir/cmake/minisign_key.cmake" 2>&1) || true
}

key_line=$(sed -n 2p "$fixtures/test-key.pub")
failed=0
while IFS= read -r -d '' spelling; do
  if ! check "$spelling" | grep -q "needs its own updater key"; then
    echo "FAIL: the test key was taken as: $spelling"
    failed=1
  fi
done < <(printf '%s\0' \
  "$test_key" \
  "$key_line" \
  "$(printf 'untrusted comment: release key\n%s\n' "$key_line")" \
  "$(printf 'untrusted comment: release key\n%s\n' "$key_line" | base64 -w 40)")

if ! check "garbage" | grep -q "not a minisign public key"; then
  echo "FAIL: a text that is no key was taken"
  failed=1
fi
if [ -n "$(check "$(base64 -w0 "$fixtures/other-key.pub")")" ]; then
  echo "FAIL: a key of its own was refused"
  failed=1
fi
exit $failed
