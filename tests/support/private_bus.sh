# Sourced by the scripts that run the program for real: a private D-Bus
# session bus, apart from any bus the caller has.
#
# start_private_bus WORK: starts a session bus whose address and process id
# it keeps in WORK; sets bus_pid (the caller kills it) and points
# DBUS_SESSION_BUS_ADDRESS at it. Returns 1 when dbus-daemon is missing or the
# bus does not come up; DBUS_SESSION_BUS_ADDRESS is then unset, so nothing
# reaches the caller's own bus.
start_private_bus() {
  local work=$1
  unset DBUS_SESSION_BUS_ADDRESS
  bus_pid=""
  command -v dbus-daemon >/dev/null || return 1
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$work/bus.address" 4>"$work/bus.pid" || return 1
  bus_pid=$(head -n1 "$work/bus.pid")
  local address
  address=$(head -n1 "$work/bus.address")
  [[ -n $address && -n $bus_pid ]] || return 1
  export DBUS_SESSION_BUS_ADDRESS=$address
}
