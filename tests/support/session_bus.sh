# Sourced by the scripts that need a session bus of their own: the search
# provider's bus test and its benchmark, the real-window test and the
# real-launcher script.
#
# session_bus_config FILE LISTEN-DIR SERVICE-DIR...: writes a configuration
# for `dbus-run-session --config-file=FILE`, its socket in LISTEN-DIR.
session_bus_config() {
  local file=$1 listen=$2 dir
  shift 2
  {
    echo '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
    echo ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">'
    echo '<busconfig>'
    echo '  <type>session</type>'
    echo "  <listen>unix:tmpdir=$listen</listen>"
    echo '  <auth>EXTERNAL</auth>'
    for dir in "$@"; do echo "  <servicedir>$dir</servicedir>"; done
    echo '  <policy context="default">'
    echo '    <allow send_destination="*" eavesdrop="true"/>'
    echo '    <allow eavesdrop="true"/>'
    echo '    <allow own="*"/>'
    echo '  </policy>'
    echo '</busconfig>'
  } >"$file"
}

# name_owner_pid NAME: the process id of NAME's owner on the session bus,
# nothing when nobody owns it.
name_owner_pid() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null |
    sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}

# start_private_bus WORK: starts a session bus apart from any bus the caller
# has (its address and process id kept in WORK); sets bus_pid (the caller
# kills it) and points DBUS_SESSION_BUS_ADDRESS at it. Returns 1 when
# dbus-daemon is missing or the bus does not come up; DBUS_SESSION_BUS_ADDRESS
# is then unset, so nothing reaches the caller's own bus.
start_private_bus() {
  local work=$1 address
  unset DBUS_SESSION_BUS_ADDRESS
  bus_pid=""
  command -v dbus-daemon >/dev/null || return 1
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$work/bus.address" 4>"$work/bus.pid" || return 1
  bus_pid=$(head -n1 "$work/bus.pid")
  address=$(head -n1 "$work/bus.address")
  [[ -n $address && -n $bus_pid ]] || return 1
  export DBUS_SESSION_BUS_ADDRESS=$address
}

# launcher_key FILE KEY: the value of KEY in a launcher's file (an .ini or a
# .desktop file), as the launcher reads it.
launcher_key() { sed -n "s/^$2=//p" "$1"; }

# installed_provider PREFIX: the search provider as the launcher files of an
# install under PREFIX name it. Sets provider_ini and provider_runner (GNOME
# Shell's and KRunner's file), name (the bus name), gnome_path and
# krunner_path (the two object paths).
installed_provider() {
  provider_ini=$(echo "$1"/share/gnome-shell/search-providers/*.ini)
  provider_runner=$(echo "$1"/share/krunner/dbusplugins/*.desktop)
  name=$(launcher_key "$provider_ini" BusName)
  gnome_path=$(launcher_key "$provider_ini" ObjectPath)
  krunner_path=$(launcher_key "$provider_runner" X-Plasma-DBusRunner-Path)
}

# stage_install BUILD PREFIX COMPONENT...: installs those components of the
# build under PREFIX, as a package would; says which one failed.
stage_install() {
  local build=$1 prefix=$2 component
  shift 2
  for component in "$@"; do
    cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null \
      || { echo "FAIL: installing the $component component"; return 1; }
  done
}

# window_bus_names HEADER: the window's bus name, object path and interface
# as the header of the window's bus object states them; sets and exports
# window_name, window_path and window_iface, or returns 1.
window_bus_names() {
  export window_name window_path window_iface
  window_name=$(sed -n 's/.*WindowServiceName\[\] = "\([^"]*\)".*/\1/p' "$1")
  window_path=$(sed -n 's/.*WindowObjectPath\[\] = "\([^"]*\)".*/\1/p' "$1")
  window_iface=$(sed -n 's/.*Q_CLASSINFO("D-Bus Interface", "\([^"]*\)").*/\1/p' "$1")
  [[ -n $window_name && -n $window_path && -n $window_iface ]]
}
