#!/bin/sh
# check_licence.sh SOURCE-DIR: every place that states the project's licence
# states the same one, GPL version 3 or later: the licence text itself, the
# Debian copyright file (machine-readable), the AppStream metadata and the
# help's About page.
root=$1
status=0
fail() { echo "FAIL: $*"; status=1; }

grep -q '^ *Version 3, 29 June 2007$' "$root/COPYING" \
  && grep -q 'GNU GENERAL PUBLIC LICENSE' "$root/COPYING" \
  || fail "COPYING does not hold the GNU GPL version 3"
copyright=$root/packaging/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "packaging/copyright is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "packaging/copyright names no GPL-3+ licence"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" \
  || fail "packaging/copyright does not point at Debian's copy of the licence"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$root/data/io.github.unitora.Unitora.metainfo.xml" || fail "the AppStream file names another project licence"
tr '\n' ' ' <"$root/help/pages/about.html" | grep -q 'GNU General Public License, version 3 or (at your option) any later' \
  || fail "the help's About page does not state the licence"
exit $status
