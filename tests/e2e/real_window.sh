#!/usr/bin/env bash
# Usage: real_window.sh PATH/TO/unitora
# Starts its own Xvfb, types into the program with xdotool, reads the result
# back through the clipboard, exits through the menu and checks the settings
# file; then starts again and checks the value came back, selected so that
# typing replaces it; follows a link in the help window; goes to the menus and
# back, by keys and by the pointer; ends by SIGTERM.
# Last, starts on a query given on the command line and, on a private session
# bus, hands a second query to the running window instead of opening another.
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
source "$support/e2e_prelude.sh" Xvfb xdotool xclip
source "$support/private_xvfb.sh"
start_private_xvfb "$work" 1024x768
source "$support/session_bus.sh"
have_bus=yes
start_private_bus "$work" || have_bus=no
export XDG_CONFIG_HOME="$work/config"

# Waits up to 10 s for the X keyboard focus to be on window $1. There is no
# window manager to hand out the keyboard: each window must take it itself.
wait_focus() {
  for _ in $(seq 100); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Whether window $1 is a dialog, transient for window $2 (what window
# managers go by to keep a box with its window).
is_dialog_of() {
  local hints
  hints=$(xprop -id "$1" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR)
  grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG' <<<"$hints" &&
    grep -qi "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$2")\$" <<<"$hints"
}

start() {
  "$program" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^Unitora 32$' | head -n1)
  [[ -n $window ]] || fail "the main window did not appear"
  wait_focus "$window" || fail "the main window did not take the keyboard"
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
# The window's shortcuts work before any click: Ctrl+R asks to reset, and
# Escape answers No.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
keys ctrl+r
confirm=""
for _ in $(seq 100); do confirm=$(visible_window '^Confirm$'); [[ -n $confirm ]] && break; sleep 0.1; done
[[ -n $confirm ]] || fail "Ctrl+R before any click did not ask to reset"
is_dialog_of "$confirm" "$window" || fail "the reset question is no dialog of the window: $(xprop -id "$confirm")"
keys Escape
for _ in $(seq 100); do [[ -z $(visible_window '^Confirm$') ]] && break; sleep 0.1; done
[[ -z $(visible_window '^Confirm$') ]] || fail "Escape did not answer the reset question"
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
keys alt+h a
about=""
for _ in $(seq 100); do about=$(visible_window '^About$'); [[ -n $about ]] && break; sleep 0.1; done
[[ -n $about ]] || fail "Help > About did not open the About box"
is_dialog_of "$about" "$window" || fail "the About box is no dialog of the window: $(xprop -id "$about")"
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
wait_focus "$help" || fail "the help window did not take the keyboard"
sleep 0.5
# It opens beside the converter, not over it, and within the screen.
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
  /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'; }
read -r hx hy hw hh < <(geometry "$help")
read -r mx my mw mh < <(geometry "$window")
((hx >= mx + mw || hx + hw <= mx || hy >= my + mh || hy + hh <= my)) ||
  fail "the help window ($hx,$hy ${hw}x$hh) covers the converter ($mx,$my ${mw}x$mh)"
((hx >= 0 && hy >= 0 && hx + hw <= 1024 && hy + hh <= 768)) ||
  fail "the help window ($hx,$hy ${hw}x$hh) is not within the screen"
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
# Escape closes the help window, and the converter takes the keys again.
keys Escape
for _ in $(seq 100); do [[ -z $(visible_window '^Unitora Help$') ]] && break; sleep 0.1; done
[[ -z $(visible_window '^Unitora Help$') ]] || fail "Escape did not close the help window"
wait_focus "$window" || fail "the converter did not take the keyboard back from the help window"
keys alt+a x
wait_exit

# --- menus borrow the keyboard and give it back as it was ----------------------
start
# The value box holds 7: make it 25, click at its end and step back one
# character, so the caret sits between the 2 and the 5.
keys ctrl+a
xdotool type --delay 60 "25"
xdotool mousemove --window "$window" 150 55 click 1
keys Left
# Alt+A, then Esc twice: back in the box with the caret where it was, so a
# digit goes in there instead of replacing the value.
keys alt+a Escape Escape
xdotool type --delay 60 "9"
keys ctrl+a ctrl+c
value=$(clipboard_when 295)
[[ $value == "295" ]] || fail "after Alt+A, Esc, Esc, typing 9 gives '$value', expected 295"
# The Edit menu reached from the Action menu by the keyboard offers Copy for
# the selection, all of 295.
printf 'stale' | xclip -selection clipboard
keys alt+a Right c
value=$(clipboard_when 295)
[[ $value == "295" ]] || fail "Alt+A, Right, C copied '$value', expected 295"
# Reached by the pointer sliding from Action to Edit, it offers Cut.
printf 'stale' | xclip -selection clipboard
xdotool mousemove --window "$window" 20 9 click 1
sleep 0.3
xdotool mousemove --window "$window" 66 9
sleep 0.1
xdotool mousemove --window "$window" 70 10
sleep 0.3
keys t
value=$(clipboard_when 295)
[[ $value == "295" ]] || fail "Action, slide to Edit, Cut took '$value', expected 295"
# With the box's own menu open (Shift+F10), Ctrl+V pastes, once.
printf '7' | xclip -selection clipboard
keys shift+F10 ctrl+v
xdotool type --delay 60 "1"
keys ctrl+a ctrl+c
value=$(clipboard_when 71)
[[ $value == "71" ]] || fail "Ctrl+V in the box's menu, then 1, gives '$value', expected 71"
if grep -qi 'ambiguous' "$work/app.log"; then fail "two owners for a key: $(cat "$work/app.log")"; fi
# Leave the value as the next run expects it.
keys ctrl+a
xdotool type --delay 60 "7"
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
