#!/usr/bin/env bash
# package.sh [BUILD-DIR]: packs a built tree into unitora_<version>_<arch>.deb
# (in BUILD-DIR), checks that it holds what the program needs and that its
# Depends name what the linker cannot see, and runs lintian on it, failing on
# any error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

rm -f "$build"/unitora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/unitora_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || { echo "package: no .deb in $build"; exit 1; }
echo "package: $deb"

status=0
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in \
  ./usr/bin/unitora \
  ./usr/bin/unitora-convert \
  ./usr/share/unitora/help/unitora.qhc \
  ./usr/share/unitora/help/unitora.qch \
  ./usr/share/applications/io.github.unitora.Unitora.desktop \
  ./usr/share/metainfo/io.github.unitora.Unitora.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/unitora.svg \
  ./usr/share/man/man1/unitora.1.gz \
  ./usr/share/man/man1/unitora-convert.1.gz \
  ./usr/share/man/man1/unitora-search-provider.1.gz \
  ./usr/libexec/unitora-search-provider \
  ./usr/share/dbus-1/services/io.github.unitora.Unitora.SearchProvider.service \
  ./usr/share/krunner/dbusplugins/unitora.desktop \
  ./usr/share/gnome-shell/search-providers/io.github.unitora.Unitora.SearchProvider.ini \
  ./usr/share/doc/unitora/copyright \
  ./usr/share/doc/unitora/changelog.gz
do
  grep -qxF "$file" <<<"$contents" || { echo "package: $file is missing"; status=1; }
done

# The help window's module, loaded by the first help command.
grep -qE '^\./usr/lib(/[^/]+)?/unitora/plugins/libunitora-help\.so$' <<<"$contents" \
  || { echo "package: the help module is missing"; status=1; }

# The session bus starts the search provider from the path its service file
# names, which must be the packaged program's.
service=$(dpkg-deb --fsys-tarfile "$deb" |
  tar -xO ./usr/share/dbus-1/services/io.github.unitora.Unitora.SearchProvider.service 2>/dev/null)
grep -qx 'Exec=/usr/libexec/unitora-search-provider' <<<"$service" \
  || { echo "package: the search provider's service file does not start /usr/libexec/unitora-search-provider"; status=1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "package: Depends: $depends"
for needed in libqt6widgets6 libqt6dbus6 libqt6help6 qt6-qpa-plugins libqt6sql6-sqlite fonts-liberation; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || { echo "package: Depends lacks $needed"; status=1; }
done

# Errors fail; warnings and informational notes are shown.
lintian --fail-on error --display-info "$deb" || { echo "package: lintian found errors"; status=1; }
exit $status
