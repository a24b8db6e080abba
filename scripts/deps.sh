#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# and only when one is missing, so repeated runs cost nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  # the layout check of the code (tests/layers/check_format.sh)
  clang-format-14
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools
  qt6-qpa-plugins libqt6sql6-sqlite libgl-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the keystroke benchmark's key presses and repaint reports
  libxtst-dev libxdamage-dev
  # fonts with Arial's and Times' metrics
  fonts-liberation fonts-dejavu-core
  # real-window tests, screenshots and desktop-file checks
  xvfb xdotool xclip x11-utils x11-apps imagemagick
  # a window manager on the X server, and a Wayland compositor with Qt's
  # Wayland plugin, for the window's frame on both window systems
  openbox weston qt6-wayland xwayland
  desktop-file-utils appstream man-db
  # the Debian package: CPack's library dependencies (dpkg-shlibdeps, file)
  # and the package checker
  dpkg-dev file lintian
  # the classic command-line converter the batch benchmark compares with
  units
  # character maps for the locale tests (a comma as decimal mark)
  locales
  # private session buses (the search provider's test, the one window per
  # session) and gdbus
  dbus libglib2.0-bin
  # the accessibility bus and a listener on it, as a screen reader listens
  # (the screen reader's test)
  at-spi2-core python3-pyatspi
)

source "$(dirname "${BASH_SOURCE[0]}")/install_missing.sh"
install_missing "${packages[@]}"
