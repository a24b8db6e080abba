#!/usr/bin/env bash
# Usage: bench/startup/bus_calls.sh BUILD_DIR
#
# Lists the D-Bus method calls that the start-up benchmark's floor and Unitora
# make on a private session bus before their main window is mapped, in the
# order the bus saw them. Unlike the timings, the list does not change with
# the load on the machine: a call the floor does not make is start-up cost of
# Unitora's own. Runs itself inside dbus-run-session and a private Xvfb.
set -euo pipefail
build=$(cd "$1" && pwd)
if [[ ${BUS_CALLS_INSIDE:-} != 1 ]]; then
  BUS_CALLS_INSIDE=1 dbus-run-session -- "$0" "$build" 2> >(grep -v '^dbus-daemon\[' >&2)
  exit
fi
floor="$build/bench/startup/bench_startup_floor"
unitora="$build/src/ui/unitora"

work=$(mktemp -d)
xvfb_pid=""
trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/private_xvfb.sh"
start_private_xvfb "$work" 1280x1024

# calls NAME PROGRAM TITLE: one start; a signal sent once the window is mapped
# marks the end of start-up in the bus's own order of messages.
calls() {
  local name=$1 program=$2 title=$3 monitor pid
  dbus-monitor --session --monitor >"$work/$name.log" 2>/dev/null &
  monitor=$!
  sleep 0.5
  XDG_CONFIG_HOME="$work/$name" "$program" >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null
  dbus-send --session --type=signal /mapped local.startup.Mapped
  sleep 0.3
  kill "$pid" "$monitor"
  wait "$pid" "$monitor" 2>/dev/null || true
  echo "$name: method calls before its window was mapped"
  awk '
    / member=Hello$/ && !me { split($0, f, "sender="); split(f[2], g, " "); me = g[1] }
    /member=Mapped$/ { exit }
    /^method call/ && index($0, "sender=" me " ") {
      match($0, /member=[A-Za-z]+/); call = substr($0, RSTART + 7, RLENGTH - 7)
      getline arg
      if (arg ~ /^   string/) call = call " " substr(arg, 11)
      print "  " call
    }' "$work/$name.log"
}

calls floor "$floor" "Floor 32"
calls unitora "$unitora" "Unitora 32"
