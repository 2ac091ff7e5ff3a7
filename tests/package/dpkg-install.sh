#!/usr/bin/env bash
# Installs the Debian package of scripts/package with dpkg -i, checks what it put in place and
# that the installed terminal answers, then removes it again. Needs root; refuses to run where a
# pdv package is already installed.
#
#   bash tests/package/dpkg-install.sh [PACKAGE.deb]   (default: the newest in build-package/)
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=${1:-$(ls -t build-package/pdv_*.deb 2>/dev/null | head -1)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "no package: run bash scripts/package first" >&2; exit 1; }
if dpkg-query -W -f='${Status}' pdv 2>/dev/null | grep -q "install ok installed"; then
  echo "a pdv package is already installed here; not touching it" >&2
  exit 1
fi

data=$(mktemp -d)
cleanup() {
  dpkg -r pdv >/dev/null 2>&1 || true
  rm -rf "$data"
}
trap cleanup EXIT

dpkg -i "$deb" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }

answer=$(XDG_DATA_HOME=$data /usr/bin/pdv invoke get_system_info)
expected='{"os":{"name":"unix","platform":"linux","arch":"x86_64"},"app":{"version":"0.0.1"}}'
[ "$answer" = "$expected" ] || fail "get_system_info answered $answer"

# A packaged terminal leaves its updates to the package manager: its check asks nobody. Run
# without any network (a namespace of its own, loopback down), where a request would fail.
if command -v unshare >/dev/null && unshare --net true 2>/dev/null; then
  answer=$(XDG_DATA_HOME=$data unshare --net /usr/bin/pdv invoke check_update 2>&1) ||
    fail "the update check failed, so it asked the update service: $answer"
  [[ "$answer" == *'"available":false'* ]] || fail "the update check answered $answer"
fi

bundle=$(dpkg -L pdv | sed -n 's|^/usr/share/applications/\(.*\)\.desktop$|\1|p')
[ -n "$bundle" ] || fail "no desktop entry"
entry=/usr/share/applications/$bundle.desktop
grep -qx 'Name=Bilhera - PDV' "$entry" || fail "desktop entry without the product name"
grep -qx 'Exec=pdv' "$entry" || fail "desktop entry does not start pdv"
grep -qx "Icon=$bundle" "$entry" || fail "desktop entry without the icon"
for size in 16 24 32 48 64 128 256; do
  [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/$bundle.png" ] || fail "no ${size}px icon"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libwebkit2gtk-4.1 libcurl4 libsodium; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
echo "dpkg-install: $deb installs, answers get_system_info, asks no update service, brings its" \
  "desktop entry and icons"
