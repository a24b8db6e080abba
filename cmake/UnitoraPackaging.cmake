# The Debian package. `cpack -G DEB` in the build folder packs what
# `cmake --install` installs (program, unitora-convert, the search provider
# and its launcher files, help collection, desktop entry, icons, AppStream
# metadata, manual pages) under /usr into
# unitora_<version>_<arch>.deb. dpkg-shlibdeps (dpkg-dev) computes the
# libraries it needs; the Depends list adds what is loaded at run time and so
# invisible to the linker.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME unitora)
set(CPACK_PACKAGE_VENDOR "The Unitora developers")
set(UNITORA_PACKAGE_MAINTAINER "Unitora maintainers <maintainers@unitora.invalid>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${UNITORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop unit converter")
# Lines as Debian shows them: at most 80 columns, an empty line between
# paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
"Unitora converts a value between units of measure in thirteen categories:
length, area, volume, time, speed, mass, force, energy, power, pressure,
temperature, angle and light. Type a value, pick the unit it is in and the
unit you want, and read the result at once, to ten significant digits. Every
category remembers its units and last value between runs.

The package also holds unitora-convert, which runs the same conversions on
the command line, and a search provider that answers a conversion typed into
KRunner or GNOME Shell's overview, such as \"5 km in mi\".")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-qpa-plugins: the xcb (X11) and Wayland platform plugins, without which
# no window opens. libqt6sql6-sqlite: the SQLite driver the help engine loads
# to read its collection. fonts-liberation: the window's fonts (Arial's and
# Times New Roman's metrics).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, fonts-liberation")

# Debian's own files, added to the staged tree only: the copyright notice,
# the changelog and compressed manual pages.
# The date honours SOURCE_DATE_EPOCH, for reproducible builds.
string(TIMESTAMP UNITORA_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
  ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(CPACK_UNITORA_COPYRIGHT ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_UNITORA_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian-files.cmake)

include(CPack)
