#!/usr/bin/env bash
# Usage: openbox_walk.sh PATH/TO/unitora
# Under openbox on its own Xvfb (1024x768, where the converter opens in the
# middle and neither side has room for the whole help window): the help
# window opens beside the converter and covers no more of it than it must;
# the reset question, minimised while the help is open, comes back with the
# converter when a window of the program is activated; the category keys
# work as the keyboard really sends them; SIGTERM saves and exits 0.
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
source "$support/e2e_prelude.sh" Xvfb xdotool xprop openbox
source "$support/private_xvfb.sh"
start_private_xvfb "$work" 1024x768
export XDG_CONFIG_HOME="$work/config"
ini="$XDG_CONFIG_HOME/unitora/UNITORA.INI"
start_openbox "$work/openbox.log"

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
# shows NAME N: whether N windows called NAME are on the screen (asked anew
# on every try of until_true).
shows() { [[ $(visible "$1") -eq $2 ]]; }
until_true() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# Activates window $1 and waits for it to have the keyboard.
focus() {
  for _ in $(seq 50); do
    xdotool windowactivate "$1" 2>/dev/null || true
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]] && return 0
    sleep 0.2
  done
  return 1
}
both_up() { [[ $(visible '^Unitora 32$') -eq 1 && $(visible '^Confirm$') -eq 1 ]]; }
both_down() { [[ $(visible '^Unitora 32$') -eq 0 && $(visible '^Confirm$') -eq 0 ]]; }

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Unitora 32$' | head -n1)
focus "$window" || fail "the converter did not take the keyboard"

# --- the help beside the converter ------------------------------------------
xdotool key F1
until_true 30 shows '^Unitora Help$' 1 || fail "F1 opened no help window"
help=$(xdotool search --onlyvisible --name '^Unitora Help$' | head -n1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/C_/')"
eval "$(xdotool getwindowgeometry --shell "$help" | sed 's/^/H_/')"
left=$((C_X > H_X ? C_X : H_X))
right=$((C_X + C_WIDTH < H_X + H_WIDTH ? C_X + C_WIDTH : H_X + H_WIDTH))
covered=$((right > left ? right - left : 0))
[[ $covered -lt $((C_WIDTH / 2)) ]] ||
  fail "the help window ($H_X,$H_Y ${H_WIDTH}x$H_HEIGHT) covers $covered of the converter's $C_WIDTH columns"

# From the converter, Ctrl+R; the question it asks is then minimised.
minimised_reset_question() {
  focus "$window" || fail "the converter did not take the keyboard back"
  xdotool key ctrl+r
  until_true 10 shows '^Confirm$' 1 || fail "Ctrl+R asked nothing"
  xdotool windowminimize "$(xdotool search --onlyvisible --name '^Confirm$' | head -n1)"
}

# --- the reset question minimised while the help is open --------------------
minimised_reset_question
# Openbox takes the converter down with its box and hands the focus to the
# help window: the box comes back, and the converter with it.
until_true 10 both_up || fail "the minimised question did not come back ($(visible '^Unitora 32$') converter, $(visible '^Confirm$') question)"
xdotool key Escape
until_true 10 shows '^Confirm$' 0 || fail "Escape did not answer the question"
focus "$help" || fail "the help window did not take the keyboard"
xdotool key Escape
until_true 10 shows '^Unitora Help$' 0 || fail "the help window did not close"

# --- with no other window: down together, back together ---------------------
minimised_reset_question
until_true 10 both_down || fail "the question went down alone"
sleep 2
both_down || fail "the question came back by itself"
xdotool windowactivate "$window" 2>/dev/null || true
until_true 10 both_up || fail "activating the converter did not bring the question back"
xdotool key Escape
until_true 10 shows '^Confirm$' 0 || fail "Escape did not answer the question"

# --- the category keys, as the keyboard sends them --------------------------
focus "$window" || fail "the converter did not take the keyboard back"
xdotool key --delay 80 ctrl+Tab ctrl+Next ctrl+shift+Tab ctrl+Prior ctrl+shift+Tab
sleep 0.5
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
[[ $status -eq 0 ]] || fail "SIGTERM: exit status $status"
# 0 +1 +1 -1 -1 -1, round from the first category to the last.
grep -qx 'TabIndex=12' "$ini" || fail "the category keys left $(grep TabIndex "$ini")"
echo "PASS"
