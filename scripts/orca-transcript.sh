#!/usr/bin/env bash
# orca-transcript.sh [unitora|gnome-calculator] [BUILD-DIR]
#
# What the Orca screen reader says on one path through the converter: type a
# value, choose both units, type quickly, empty the box, type an invalid
# number, switch the page back and forth, meet the overflow box, ask to reset
# and answer No, open the About box and the help, and leave. Orca runs
# headless with its debug log, which records every utterance; the spoken lines
# are printed step by step. Not part of the suite: it needs the orca package
# (and gnome-calculator for the peer), installed as root or through sudo.
#
# `gnome-calculator` runs the same conversions on GNOME Calculator, the peer a
# listener would compare with, which converts "5 km in mi" typed into its
# display. Everything started here carries a
# marker in its environment and is ended by its process id when the script
# ends. UNITORA_ORCA_LOG=FILE keeps Orca's whole debug log.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-unitora}
build=$(realpath "${2:-$root/build}")

packages=(orca at-spi2-core xvfb xdotool openbox dbus)
[[ $target == gnome-calculator ]] && packages+=(gnome-calculator)
source "$root/scripts/install_missing.sh"
install_missing "${packages[@]}" || { echo "could not install Orca"; exit 1; }

work=$(mktemp -d)
source "$root/scripts/started_processes.sh"
mark_started UNITORA_ORCA_RUN
cleanup() {
  end_started
  [[ -n ${UNITORA_ORCA_LOG:-} ]] && cp "$work/orca.log" "$UNITORA_ORCA_LOG"
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/tests/support/private_xvfb.sh"
source "$root/tests/support/session_bus.sh"
start_private_xvfb "$work" 1024x768 || exit 1
start_private_bus "$work" || { echo "no session bus"; exit 1; }
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
openbox >"$work/openbox.log" 2>&1 &
sleep 1

# Orca first, as a listener starts it at login; it switches the desktop's
# accessibility on, and programs started later see that.
orca --replace -u "$work/orca-prefs" --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
for _ in $(seq 100); do grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$work/orca.log" 2>/dev/null && break; sleep 0.2; done

steps=$work/steps
: >"$steps"
# step TEXT: a heading in the transcript; what Orca says from here on is
# printed under it.
step() { printf '%s\t%s\n' "$(date +%H:%M:%S.%N)" "$*" >>"$steps"; }
keys() { xdotool key --delay 250 "$@"; sleep 1.5; }
typed() { xdotool type --delay "$1" "$2"; sleep 1.5; }
wait_window() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && { sleep 1.5; return 0; }
    sleep 0.1
  done
  echo "no window named $1" >&2
}

if [[ $target == unitora ]]; then
  step "start: the window opens"
  "$build/src/ui/unitora" >"$work/app.log" 2>&1 &
  wait_window '^Unitora 32$'
  sleep 1.5
  step "type 5 (no units chosen yet)"
  typed 150 5
  step "Tab to the input unit list, type k (kilometer)"
  keys Tab
  typed 150 k
  step "Tab twice to the output unit list, type mile"
  keys Tab Tab
  typed 60 mile
  step "Shift+Tab three times back to the value"
  keys shift+Tab shift+Tab shift+Tab
  step "type 12345 quickly"
  typed 60 12345
  step "Ctrl+A, Backspace (empty box)"
  keys ctrl+a BackSpace
  step "type 1e (not a number)"
  typed 150 1e
  step "Ctrl+A, type 5"
  keys ctrl+a
  typed 150 5
  step "Tab to the input unit list, Down (meter)"
  keys Tab Down
  step "Shift+Tab twice to the tab strip, Right (Area page)"
  keys shift+Tab shift+Tab Right
  step "Left (back to the Length page)"
  keys Left
  step "Tab to the value, Tab to the input list, type meg (megaparsec); Tab twice, type fe (fermi)"
  keys Tab Tab
  typed 100 meg
  keys Tab Tab
  typed 100 fe
  step "Shift+Tab three times to the value, type 1e4930 (overflow)"
  keys shift+Tab shift+Tab shift+Tab
  typed 100 1e4930
  wait_window '^Unitora$'
  step "Enter closes the error box"
  keys Return
  step "Ctrl+R (reset question)"
  keys ctrl+r
  wait_window '^Confirm$'
  step "Escape (No)"
  keys Escape
  step "Alt+H, A (About box)"
  keys alt+h a
  wait_window '^About$'
  step "Enter closes the About box"
  keys Return
  step "F1 (help window)"
  keys F1
  wait_window '^Unitora Help$'
  step "Escape closes the help"
  keys Escape
  step "Alt+A, X (exit)"
  keys alt+a x
  sleep 2
else
  # GNOME Calculator converts what is typed as "5 km in mi" followed by
  # Enter (it has no converter of its own in version 43); its settings in a
  # file of this run's own.
  export GSETTINGS_BACKEND=keyfile
  gsettings set org.gnome.calculator button-mode basic 2>/dev/null
  step "start: the window opens"
  gnome-calculator >"$work/app.log" 2>&1 &
  wait_window 'Calculator'
  # Until the window manager has given it the keyboard.
  for _ in $(seq 20); do
    grep -q "SPEECH OUTPUT: 'Calculator frame" "$work/orca.log" && break
    xdotool search --onlyvisible --name 'Calculator' windowactivate 2>/dev/null
    sleep 1
  done
  sleep 2
  step "type 5 km in mi, Enter"
  typed 60 "5 km in mi"
  keys Return
  step "Ctrl+A, type 12345 km in mi quickly, Enter"
  keys ctrl+a
  typed 40 "12345 km in mi"
  keys Return
  step "Ctrl+A, type 1e km in mi (not a number), Enter"
  keys ctrl+a
  typed 60 "1e km in mi"
  keys Return
  step "Ctrl+A, Backspace, Enter (empty)"
  keys ctrl+a BackSpace Return
  step "Tab three times"
  keys Tab
  keys Tab
  keys Tab
  step "F1 (help)"
  keys F1
  sleep 3
  step "Escape, Ctrl+Q (quit)"
  keys Escape ctrl+q
  sleep 2
fi
step "end"

python3 - "$steps" "$work/orca.log" <<'EOF'
import re, sys
steps = [line.rstrip("\n").split("\t", 1) for line in open(sys.argv[1])]
spoken = []
for line in open(sys.argv[2], errors="replace"):
    m = re.match(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?\{", line)
    if m:
        spoken.append((m.group(1), m.group(2)))
def key(t):
    h, m, s = t.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s[:15])
i = 0
for n, (start, title) in enumerate(steps):
    end = steps[n + 1][0] if n + 1 < len(steps) else "99:99:99.0"
    print("== " + title)
    while i < len(spoken) and (n + 1 == len(steps) or key(spoken[i][0]) < key(end)):
        if key(spoken[i][0]) >= key(start) or n == 0:
            print("   " + spoken[i][1].strip())
        i += 1
EOF
