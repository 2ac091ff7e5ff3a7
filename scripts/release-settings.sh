# Shared by scripts/package and scripts/install: reads SETTING=VALUE arguments and checks that a
# release points at the real service over HTTPS and carries a key of its own. Source it, then
# call `read_settings "$@"` and, for a release, `check_release_settings`.
# Sets: release (ON/OFF), settings (the -DNAME=VALUE arguments for CMake).

release=OFF
settings=()

# Answers 0 for an argument it took, 1 for one it does not know.
take_setting() {
  case "$1" in
    --release) release=ON ;;
    PDV_SERVICE_URL=* | PDV_UPDATER_HOST=* | PDV_UPDATER_PUBKEY=* | PDV_BUNDLE_ID=* | PDV_MAKER=* | PDV_SUPPORT_URL=* | \
      PDV_MAINTAINER_EMAIL=* | PDV_SCREENSHOTS_URL=*)
      settings+=("-D${1%%=*}=${1#*=}") ;;
    *) return 1 ;;
  esac
}

value_of() {
  local name=$1 s
  for s in ${settings[@]+"${settings[@]}"}; do
    if [ "${s%%=*}" = "-D$name" ]; then echo "${s#*=}"; return 0; fi
  done
  return 0
}

check_release_settings() {
  local name url key test_key refusal work
  for name in PDV_SERVICE_URL PDV_UPDATER_HOST; do
    url=$(value_of "$name")
    case "$url" in
      https://127.* | https://localhost* | https://\[::1\]* | "")
        echo "a release needs $name of the real service (got '${url:-the sandbox default}')" >&2
        return 1 ;;
      https://*) ;;
      *) echo "$name must be https:// in a release (got '$url')" >&2; return 1 ;;
    esac
  done
  # The same check as the release configuration: the decoded keys are compared, not the texts.
  key=$(value_of PDV_UPDATER_PUBKEY)
  test_key=$(sed -n 's/^set(PDV_TEST_UPDATER_PUBKEY "\(.*\)")$/\1/p' CMakeLists.txt)
  work=$(mktemp -d)
  refusal=$(cd "$work" && cmake "-DKEY=$key" "-DTEST_KEY=$test_key" \
    -P "$OLDPWD/cmake/minisign_key.cmake" 2>&1 | sed -n 's/^ *\(A release.*\|PDV_UPDATER_PUBKEY is.*\)$/\1/p' || true)
  rm -rf "$work"
  if [ -n "$refusal" ]; then
    echo "$refusal" >&2
    return 1
  fi
}
