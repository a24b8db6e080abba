#!/usr/bin/env bash
# Usage: real_window.sh PATH/TO/unitora
# Starts its own Xvfb, types into the program with xdotool, reads the result
# back through the clipboard, exits through the menu and checks the settings
# file; then starts again and checks the value came back, selected so that
# typing replaces it; follows a link in the help window; ends by SIGTERM.
# Last, starts on a query given on the command line and, on a private session
# bus, hands a second query to the running window instead of opening another.
set -euo pipefail
program=$1
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
bus_pid=""
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/private_xvfb.sh"
start_private_xvfb "$work" 1024x768
source "$(dirname "${BASH_SOURCE[0]}")/../support/session_bus.sh"
have_bus=yes
start_private_bus "$work" || have_bus=no
export XDG_CONFIG_HOME="$work/config"

fail() { echo "FAIL: $*"; exit 1; }

start() {
  "$program" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^Unitora 32$' | head -n1)
  [[ -n $window ]] || fail "the main window did not appear"
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# The clipboard's text once it equals $1, or what it holds after 10 s: the
# keystrokes before it may still be on their way through a loaded machine.
clipboard_when() {
  local text=""
  for _ in $(seq 100); do
    text=$(clipboard)
    [[ $text == "$1" ]] && break
    sleep 0.1
  done
  printf '%s' "$text"
}

# The first line of the clipboard once it equals $1, or what it is after 10 s.
clipboard_first_line_when() {
  local text=""
  for _ in $(seq 100); do
    text=$(clipboard | head -n1)
    [[ $text == "$1" ]] && break
    sleep 0.1
  done
  printf '%s' "$text"
}

wait_exit() {
  local status=0
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not exit"
  wait "$app_pid" || status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "exit code $status"
}

# --- first run: no settings file --------------------------------------------
start
# The focus starts in the Length value box. Letters held with Alt enter
# nothing (the menus' access keys have had their chance).
xdotool type --delay 60 "12"
keys alt+q alt+b alt+z alt+comma ctrl+a ctrl+c
result=$(clipboard_when 12)
[[ $result == "12" ]] || fail "after Alt+letters the value box holds '$result', expected 12"
# The 12 is selected: typing replaces it. Then pick kilometer and meter with
# the keyboard: input list, output box, output list.
xdotool type --delay 60 "5"
keys Tab Home
keys Tab Tab Home Down
# Back to the output box and copy the result through the Edit menu's shortcut.
keys shift+Tab ctrl+c
result=$(clipboard_when 5000)
[[ $result == "5000" ]] || fail "clipboard holds '$result', expected 5000"

# Help > About opens the About box and Enter closes it. With no window
# manager to hand the keyboard back, the main window must take it itself, or
# the menu keys below go nowhere.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
keys alt+h a
about=""
for _ in $(seq 100); do about=$(visible_window '^About$'); [[ -n $about ]] && break; sleep 0.1; done
[[ -n $about ]] || fail "Help > About did not open the About box"
keys Return
for _ in $(seq 100); do [[ -z $(visible_window '^About$') ]] && break; sleep 0.1; done
[[ -z $(visible_window '^About$') ]] || fail "Enter did not close the About box"

# Leave through Action > Exit with the keyboard.
keys alt+a x
wait_exit

ini="$XDG_CONFIG_HOME/unitora/UNITORA.INI"
[[ -f $ini ]] || fail "no settings file at $ini"
keys_written=$(grep -c '=' "$ini")
[[ $keys_written -eq 45 ]] || fail "$keys_written keys written, expected 45"
section=$(sed -n '/^\[Length\]$/,/^\[/p' "$ini")
grep -qx 'FormatIn=0' <<<"$section" || fail "Length FormatIn not 0"
grep -qx 'FormatOut=1' <<<"$section" || fail "Length FormatOut not 1"
grep -qx 'ValueIn=5' <<<"$section" || fail "Length ValueIn not 5"

# --- second run: the value, the units and the result come back --------------
printf 'stale' | xclip -selection clipboard
start
keys Tab Tab ctrl+c
result=$(clipboard_when 5000)
[[ $result == "5000" ]] || fail "after restart the result is '$result', expected 5000"
# Back in the value box by Shift+Tab its whole text is selected: Copy takes
# all of it.
keys shift+Tab shift+Tab ctrl+c
result=$(clipboard_when 5)
[[ $result == "5" ]] || fail "Shift+Tab into the value box selected '$result', expected 5"
# Without a window manager there is no close box: leave through the menu.
keys alt+a x
wait_exit

# --- the restored value is selected at start-up: typing replaces it ----------
start
xdotool type --delay 60 "7"
keys Tab Tab ctrl+c
result=$(clipboard_when 7000)
[[ $result == "7000" ]] || fail "typing 7 after a restart gives '$result', expected 7000 (7 km)"

# --- help: a link in a page opens its page in the help window -----------------
keys F1
help=$(xdotool search --sync --onlyvisible --name '^Unitora Help$' | head -n1)
[[ -n $help ]] || fail "the help window did not appear"
xdotool windowfocus --sync "$help"
sleep 0.5
# The focus is in the contents tree: Tab enters the page, and each further
# Tab moves to the next link; the fourth is "Using the keyboard". Enter
# follows it, and the page's text (all of it copied) starts with its title.
keys Tab Tab Tab Tab Tab Return
keys ctrl+a ctrl+c
page=$(clipboard_first_line_when "Using the keyboard")
[[ $page == "Using the keyboard" ]] || fail "the help link showed the page '$page', expected 'Using the keyboard'"
keys alt+Left ctrl+a ctrl+c
page=$(clipboard_first_line_when "Unitora Help")
[[ $page == "Unitora Help" ]] || fail "Back showed '$page', expected the contents page"
if grep -qi 'browser' "$work/app.log"; then fail "a help link went to the desktop: $(cat "$work/app.log")"; fi
xdotool windowfocus --sync "$window"
sleep 0.3
keys alt+a x
wait_exit

# --- third run: SIGTERM is a way out like any other ---------------------------
touch -d '2000-01-01' "$ini"
start
kill -TERM "$app_pid"
wait_exit
[[ $(stat -c %Y "$ini") -gt 946684800 ]] || fail "SIGTERM: the settings were not written"
keys_written=$(grep -c '=' "$ini")
[[ $keys_written -eq 45 ]] || fail "SIGTERM: $keys_written keys written, expected 45"
grep -qx 'ValueIn=7' "$ini" || fail "SIGTERM: the value was not kept"

# --- a query on the command line: its page, units and value, converted -------
start --query '5 km in m'
keys Tab Tab ctrl+c
result=$(clipboard_when 5000)
[[ $result == "5000" ]] || fail "--query '5 km in m' shows '$result', expected 5000"

# --- a second query goes to the running window; no second window opens -------
if [[ $have_bus == yes ]]; then
  handed=0
  timeout 30 "$program" --query '2 ft to in' >"$work/second.log" 2>&1 || handed=$?
  [[ $handed -eq 0 ]] || fail "the second start ended with $handed: $(cat "$work/second.log")"
  windows=$(xdotool search --onlyvisible --name '^Unitora 32$' | wc -l)
  [[ $windows -eq 1 ]] || fail "$windows windows after the second start, expected the running one alone"
  [[ $(xdotool getwindowfocus -f) == "$window" ]] || fail "the running window lost the focus"
  # The value box has the focus, its text selected: Tab Tab reaches the result.
  keys Tab Tab ctrl+c
  result=$(clipboard_when 24)
  [[ $result == "24" ]] || fail "the handed query shows '$result', expected 24 (2 ft in inches)"
else
  echo "no dbus-daemon: the handoff to the running window is not checked"
fi
keys alt+a x
wait_exit
section=$(sed -n '/^\[Length\]$/,/^\[/p' "$ini")
if [[ $have_bus == yes ]]; then
  expected='FormatIn=10 FormatOut=11 ValueIn=2' # foot, inch
else
  expected='FormatIn=0 FormatOut=1 ValueIn=5' # kilometer, meter
fi
saved=$(grep '=' <<<"$section" | paste -sd' ')
[[ $saved == "$expected" ]] || fail "the queried page was saved as '$saved', expected '$expected'"
echo "PASS"
