#!/bin/sh
# check_install.sh BUILD-DIR: installs the desktop and help components into a
# scratch prefix and checks that every file lands in its standard place and
# that the installed tree passes AppStream's own check.
set -u
build=$1
if ! command -v cmake >/dev/null 2>&1; then
  echo "cmake is not installed; skipping"
  exit 77
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr

for component in desktop help; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null || {
    echo "FAIL: installing the $component component"
    exit 1
  }
done

status=0
for file in \
  share/applications/io.github.unitora.Unitora.desktop \
  share/metainfo/io.github.unitora.Unitora.metainfo.xml \
  share/icons/hicolor/32x32/apps/unitora.png \
  share/icons/hicolor/scalable/apps/unitora.svg \
  share/man/man1/unitora.1 \
  share/man/man1/unitora-convert.1 \
  share/unitora/help/unitora.qhc \
  share/unitora/help/unitora.qch
do
  if [ ! -s "$prefix/$file" ]; then
    echo "FAIL: $file is not installed"
    status=1
  fi
done

# The launcher names the icon and the program the way they are installed.
desktop=$prefix/share/applications/io.github.unitora.Unitora.desktop
grep -qx 'Icon=unitora' "$desktop" || { echo "FAIL: Icon= does not name unitora"; status=1; }
grep -qx 'Exec=unitora' "$desktop" || { echo "FAIL: Exec= does not run unitora"; status=1; }

# The help window's module, in the program's private library folder.
ls "$prefix"/lib*/unitora/plugins/libunitora-help.so "$prefix"/lib/*/unitora/plugins/libunitora-help.so 2>/dev/null | grep -q . \
  || { echo "FAIL: the help module is not installed"; status=1; }

if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate-tree --no-net "$root" || { echo "FAIL: appstreamcli validate-tree"; status=1; }
fi
exit $status
