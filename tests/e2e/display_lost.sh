#!/usr/bin/env bash
# Usage: display_lost.sh PATH/TO/unitora
# The X server ends under a running program (as at a logout without a
# session manager): the program still writes what the user typed, once, and
# exits with a failure. Then the ways out that keep the server, Action > Exit
# and SIGTERM, save as before and are not taken for a lost display.
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
source "$support/e2e_prelude.sh" Xvfb xdotool xclip
source "$support/private_xvfb.sh"
export XDG_CONFIG_HOME="$work/config"
ini="$XDG_CONFIG_HOME/unitora/UNITORA.INI"
saved_line="its settings are saved"

# Starts the program on a fresh server and types $1 into the value box it
# opens in, replacing what was there; returns once the box holds it.
start_and_type() {
  start_private_xvfb "$work" 1024x768
  "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  local window text=""
  window=$(xdotool search --sync --onlyvisible --name '^Unitora 32$' | head -n1)
  [[ -n $window ]] || fail "the main window did not appear"
  xdotool windowfocus --sync "$window"
  sleep 0.3
  xdotool type --delay 60 "$1"
  for _ in $(seq 100); do
    xdotool key ctrl+a ctrl+c
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ $text == "$1" ]] && break
    sleep 0.1
  done
  [[ $text == "$1" ]] || fail "the value box holds '$text', expected $1"
}

# Waits for the program to end; sets status to its exit code.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not exit"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
}

stop_xvfb() {
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

value_saved() { sed -n '/^\[Length\]$/,/^\[/p' "$ini" | grep -qx "ValueIn=$1"; }

# --- the server ends under the program ----------------------------------------
start_and_type 42
stop_xvfb
wait_exit
[[ $status -eq 1 ]] || fail "the program lost its display and exited $status, expected 1"
[[ -f $ini ]] || fail "display lost: no settings file written"
value_saved 42 || fail "display lost: 42 was not saved: $(grep ValueIn "$ini" | head -n1)"
[[ $(grep -c '=' "$ini") -eq 45 ]] || fail "display lost: not all 45 keys written"
[[ $(grep -c "$saved_line" "$work/app.log") -eq 1 ]] || fail "display lost: expected one save report: $(cat "$work/app.log")"

# --- the normal ways out save as before, and only once -------------------------
for way in menu signal; do
  value=$([[ $way == menu ]] && echo 43 || echo 44)
  start_and_type "$value"
  if [[ $way == menu ]]; then xdotool key --delay 60 alt+a x; else kill -TERM "$app_pid"; fi
  wait_exit
  [[ $status -eq 0 ]] || fail "$way: exit code $status"
  value_saved "$value" || fail "$way: $value was not saved"
  grep -q "$saved_line" "$work/app.log" && fail "$way: reported as a lost display: $(cat "$work/app.log")"
  stop_xvfb
done
echo "PASS"
