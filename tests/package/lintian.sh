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
manual=$(zcat "$tree/usr/share/man/man1/pdv.1.gz" 2>/dev/null) || fail "no manual page pdv(1)"
for section in NAME SYNOPSIS COMMANDS OPTIONS "EXIT STATUS" FILES; do
  grep -q "^\.SH \"\?$section" <<<"$manual" || fail "pdv(1) has no $section section"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ \<[^@\>]+@[^@\>]+\>$ ]] || fail "maintainer without an e-mail address: $maintainer"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" == *gnome-keyring* ]] || fail "Recommends no Secret Service provider: $recommends"
{ [[ "$recommends" == *udev* ]] && [[ "$recommends" == *systemd* || "$recommends" == *elogind* ]]; } ||
  fail "Recommends nothing that turns the USB printer rule's uaccess tag into access: $recommends"

exe=$tree/usr/bin/pdv
# Read whole first: grep -q would end a pipe early, which pipefail counts as a failure.
sections=$(readelf -S "$exe"); header=$(readelf -h "$exe"); segments=$(readelf -l "$exe")
dynamic=$(readelf -d "$exe"); symbols=$(readelf --dyn-syms -W "$exe")
grep -q '\.symtab' <<<"$sections" && fail "the executable is not stripped"
grep -q 'Type:.*DYN' <<<"$header" || fail "the executable is not position independent"
grep -q 'GNU_RELRO' <<<"$segments" || fail "no RELRO"
grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "no BIND_NOW"
grep -q '__[a-z_]*_chk' <<<"$symbols" || fail "no fortified functions"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"

[ "$failures" -eq 0 ] || exit 1
echo "lintian: $deb is clean (lintian, appstreamcli, manual page, stripped and hardened)"
