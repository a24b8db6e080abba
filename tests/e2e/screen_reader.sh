#!/usr/bin/env bash
# Usage: screen_reader.sh PATH/TO/unitora
# What a screen reader hears, checked on the accessibility bus as a reader
# listens to it: a private session bus with the accessibility bus, the
# desktop's accessibility switched on as a reader does, and the real program
# under Xvfb, driven by the keyboard. A reader reads out a notification as it
# appears; the window says each result through one, in a status line, after
# the typing pauses: the result with its unit's name, "invalid number", "no
# result", once per pause however fast the keys come, and the result of a
# page shown again. Entering a unit list leaves the reader on the chosen
# unit. The tree holds no "layered pane".
set -euo pipefail
program=$1
here="$(dirname "${BASH_SOURCE[0]}")"
support="$here/../support"
source "$support/e2e_prelude.sh" Xvfb xdotool dbus-daemon gdbus
# The system's Python, which python3-pyatspi serves, rather than any other
# one first on the PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi missing"; exit 77; }
[[ -x /usr/libexec/at-spi-bus-launcher ]] || { echo "SKIP: at-spi2-core missing"; exit 77; }
listener_pid=""
trap 'kill $listener_pid 2>/dev/null && wait $listener_pid 2>/dev/null; e2e_cleanup' EXIT
source "$support/private_xvfb.sh"
start_private_xvfb "$work" 1024x768
source "$support/session_bus.sh"
start_private_bus "$work" || fail "no session bus"
export XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$HOME"

# The desktop's switch that a screen reader turns on at its start; the bus
# starts the accessibility bus on this first call.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null ||
  fail "the accessibility bus did not start"

events=$work/events
"$python" "$here/screen_reader_events.py" "$events" Unitora 2>"$work/listener.log" &
listener_pid=$!
for _ in $(seq 100); do grep -q READY "$events" 2>/dev/null && break; sleep 0.1; done
grep -q READY "$events" 2>/dev/null || fail "the listener did not start: $(cat "$work/listener.log")"

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Unitora 32$' | head -n1)
[[ -n $window ]] || fail "the main window did not appear"
for _ in $(seq 100); do grep -q '^FOCUS' "$events" && break; sleep 0.1; done
grep -qx $'FOCUS\ttext\tLength value' "$events" ||
  fail "the value box did not take the keyboard as a reader sees it: $(cat "$events")"

notices() { grep '^NOTICE' "$events" | cut -f2- || true; }
count() { notices | wc -l; }
# expect TEXT: after the step just taken, exactly one notification, TEXT, in
# a status line; waits for it up to 10 s and then 1 s more for any second one.
expect() {
  local before=$mark
  for _ in $(seq 100); do (($(count) > before)) && break; sleep 0.1; done
  sleep 1
  local got
  got=$(notices | tail -n +$((before + 1)))
  [[ $got == "$1"$'\t'"status bar" ]] ||
    fail "after '$step' a reader heard '${got//$'\t'/ in a }', expected '$1' once, in a status bar"
  mark=$(count)
}
# silence: nothing is said after the step just taken.
silence() {
  sleep 1.5
  (($(count) == mark)) || fail "after '$step' a reader heard '$(notices | tail -n +$((mark + 1)))', expected nothing"
}
act() { step=$*; mark=$(count); }

act "typing 5 before any unit is chosen"
xdotool type --delay 100 5
expect "no result"
act "choosing kilometer in the input list"
xdotool key Tab
xdotool type --delay 100 k
expect "no result"
act "choosing mile in the output list"
xdotool key --delay 100 Tab Tab
xdotool type --delay 40 mile
expect "3.106855961 miles"
act "typing 12345 quickly in the value box"
xdotool key --delay 100 shift+Tab shift+Tab shift+Tab
xdotool type --delay 40 12345
expect "7670.827368 miles"
act "emptying the value box"
xdotool key --delay 100 ctrl+a BackSpace
expect "no result"
act "typing 1e"
xdotool type --delay 40 1e
expect "invalid number"
act "typing 1 over it"
xdotool key --delay 100 ctrl+a 1
expect "0.6213711922 miles"
act "choosing meter with Down in the input list"
xdotool key --delay 100 Tab Down
expect "0.0006213711922 miles"
act "entering the input list again"
xdotool key --delay 100 shift+Tab
sleep 0.5
xdotool key Tab
silence
# The chosen unit is named after the list, so a reader says which it is.
last_focus=$(grep '^FOCUS' "$events" | tail -n1)
[[ $last_focus == $'FOCUS\tlist item\tmeter' ]] ||
  fail "entering the input list, a reader is left on '${last_focus//$'\t'/ }', expected the chosen unit, meter"
act "going to the tab strip"
xdotool key --delay 100 shift+Tab shift+Tab
silence
act "showing the Area page, which has no value"
xdotool key Right
silence
act "showing the Length page again"
xdotool key Left
expect "0.0006213711922 miles"

grep -q '^ROLES' "$events" || fail "the program's tree was not read"
roles=$(grep '^ROLES' "$events" | cut -f2)
[[ $roles != *"layered pane"* ]] || fail "the tree holds a layered pane: $roles"
xdotool key alt+a x
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
echo "PASS"
