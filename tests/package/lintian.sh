#!/usr/bin/env bash
# Checks the Debian package of scripts/package as a packager would: lintian without an error or a
# warning, AppStream metainfo that appstreamcli accepts, a desktop entry with keywords, a manual
# page, and an executable stripped and built with the distribution's hardening (PIE, RELRO,
# BIND_NOW, fortified functions, stack protector).
#
#   bash tests/package/lintian.sh [PACKAGE.deb]   (default: the newest in build-package/)
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=${1:-$(ls -t build-package/pdv_*.deb 2>/dev/null | head -1)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "no package: run bash scripts/package first" >&2; exit 1; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Lintian: every error and warning fails (info and pedantic tags are printed, not counted).
if ! lintian --fail-on error,warning --display-info "$deb"; then
  fail "lintian reports errors or warnings"
fi

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"

bundle=$(cd "$tree/usr/share/applications" && ls *.desktop | sed 's/\.desktop$//')
metainfo=$tree/usr/share/metainfo/$bundle.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metainfo $bundle.metainfo.xml"
# No network here: the screenshots' addresses are checked for form, not fetched.
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli refuses the metainfo"
grep -q '^Keywords=.\+;$' "$tree/usr/share/applications/$bundle.desktop" ||
  fail "desktop entry without Keywords="
[ -f "$tree/usr/share/man/man1/pdv.1.gz" ] || fail "no manual page pdv(1)"
for section in NAME SYNOPSIS OPTIONS "EXIT STATUS" FILES; do
  zcat "$tree/usr/share/man/man1/pdv.1.gz" | grep -q "^\.SH \"\?$section" ||
    fail "pdv(1) has no $section section"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ \<[^@\>]+@[^@\>]+\>$ ]] || fail "maintainer without an e-mail address: $maintainer"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" == *gnome-keyring* ]] || fail "Recommends no Secret Service provider: $recommends"

exe=$tree/usr/bin/pdv
readelf -S "$exe" | grep -q '\.symtab' && fail "the executable is not stripped"
readelf -h "$exe" | grep -q 'Type:.*DYN' || fail "the executable is not position independent"
readelf -l "$exe" | grep -q 'GNU_RELRO' || fail "no RELRO"
readelf -d "$exe" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "no BIND_NOW"
readelf --dyn-syms -W "$exe" | grep -q '__[a-z_]*_chk' || fail "no fortified functions"
readelf --dyn-syms -W "$exe" | grep -q '__stack_chk_fail' || fail "no stack protector"

[ "$failures" -eq 0 ] || exit 1
echo "lintian: $deb is clean (lintian, appstreamcli, manual page, stripped and hardened)"
