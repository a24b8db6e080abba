#!/usr/bin/env bash
# Usage: hand_off.sh PATH/TO/unitora
# One window for the session, whatever query arrives and however fast: on
# its own Xvfb and session bus, each kind of query (readable, unreadable, of
# two categories, overflowing) meets each situation (no window running, a
# window running, a second start at the same moment). Each row checks how
# many windows there are, the exit status of the start that hands over, what
# the window shows (its error box or its message) and what the settings file
# holds once the window has ended.
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
source "$support/e2e_prelude.sh" Xvfb xdotool dbus-daemon gdbus
source "$support/private_xvfb.sh"
start_private_xvfb "$work" 1024x768
source "$support/session_bus.sh"
start_private_bus "$work" || fail "no session bus"

windows() { xdotool search --onlyvisible --name '^Unitora 32$' 2>/dev/null | wc -l; }
# A box of the program: the error box and the message are titled "Unitora".
boxes() { xdotool search --onlyvisible --name '^Unitora$' 2>/dev/null | wc -l; }
owner() { name_owner_pid io.github.unitora.Unitora; }

# until_true SECONDS COMMAND...: waits for COMMAND to succeed.
until_true() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
has_window() { [[ $(windows) -ge 1 ]]; }
has_box() { [[ $(boxes) -ge 1 ]]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
owned() { [[ -n $(owner) ]]; }

# Answers every box with Enter; `answered` tells whether there was one.
answer_boxes() {
  local box
  for box in $(xdotool search --onlyvisible --name '^Unitora$' 2>/dev/null); do
    answered=yes
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --window "$box" Return 2>/dev/null || true
  done
}

# The pid of process $1 once it has ended, with its exit status in $status.
reap() {
  status=0
  until_true 20 ended "$1" || fail "$row: process $1 did not end"
  wait "$1" || status=$?
}

readable='5 km in m'
other='3 hours in minutes'
declare -A queries=([readable]="$readable" [unreadable]='banana' [two_categories]='5 km in kg'
  [overflowing]='1e4932 km in mm')
# What each query leaves in the file's [Length] section (kilometer is 0,
# meter 1, millimeter 3); an unread query leaves the page as it was.
declare -A length_saved=([readable]='FormatIn=0 FormatOut=1 ValueIn=5' [unreadable]='FormatIn=-1 FormatOut=-1 ValueIn='
  [two_categories]='FormatIn=-1 FormatOut=-1 ValueIn=' [overflowing]='FormatIn=0 FormatOut=3 ValueIn=1e4932')
declare -A read=([readable]=yes [unreadable]=no [two_categories]=no [overflowing]=yes)

section() { sed -n "/^\\[$2\\]\$/,/^\\[/p" "$1" | grep '=' | paste -sd' '; }

for kind in readable unreadable two_categories overflowing; do
  query=${queries[$kind]}
  for situation in no_window window_running two_at_once; do
    row="$kind, $situation"
    export XDG_CONFIG_HOME="$work/$kind-$situation"
    ini="$XDG_CONFIG_HOME/unitora/UNITORA.INI"
    mkdir -p "$XDG_CONFIG_HOME/unitora"
    printf '[Unitora]\nTabIndex=4\n' >"$ini"
    log="$XDG_CONFIG_HOME/log"
    case $situation in
      no_window)
        "$program" --query "$query" 2>"$log" &
        window_pid=$!
        if [[ $kind == overflowing ]]; then
          # The error box comes first, before the window; the window waits.
          until_true 20 has_box || fail "$row: no error box"
          answer_boxes
        fi
        until_true 20 has_window || fail "$row: no window"
        if [[ ${read[$kind]} == no ]]; then
          until_true 20 has_box || fail "$row: the window does not say it cannot read the query"
          grep -q "cannot read \"$query\"" "$log" || fail "$row: nothing on standard error: $(cat "$log")"
        fi
        ;;
      window_running)
        "$program" 2>"$log" &
        window_pid=$!
        until_true 20 has_window || fail "$row: no window"
        until_true 20 owned || fail "$row: the window does not own the name"
        status=0
        timeout 30 "$program" --query "$query" 2>"$log.second" || status=$?
        if [[ ${read[$kind]} == yes ]]; then
          [[ $status -eq 0 ]] || fail "$row: the start that handed over ended with $status"
        else
          [[ $status -eq 1 ]] || fail "$row: a refused query ended with $status, expected 1"
          grep -q "cannot read \"$query\"" "$log.second" || fail "$row: no reason given: $(cat "$log.second")"
        fi
        if [[ $kind == overflowing ]]; then
          until_true 20 has_box || fail "$row: the running window shows no error box"
          # One box at a time: a second overflowing query is refused.
          status=0
          timeout 30 "$program" --query "$query" 2>"$log.third" || status=$?
          [[ $status -eq 1 ]] || fail "$row: a query while the box is open ended with $status"
          [[ $(boxes) -eq 1 ]] || fail "$row: $(boxes) boxes, expected one"
          answer_boxes
        fi
        ;;
      two_at_once)
        "$program" --query "$query" 2>"$log" &
        first=$!
        "$program" --query "$other" 2>"$log.other" &
        second=$!
        # One of them hands its query over and ends; the other is the window.
        answered=no
        for _ in $(seq 200); do
          ended "$first" || ended "$second" || { [[ $kind == overflowing ]] && answer_boxes; sleep 0.1; continue; }
          break
        done
        if ended "$first"; then
          window_pid=$second; reap "$first"; handed=$kind
        elif ended "$second"; then
          window_pid=$first; reap "$second"; handed=other
        else
          fail "$row: neither start ended: two windows"
        fi
        other_refused=no
        if [[ $kind == overflowing && $handed == other && $status -eq 1 ]] &&
          grep -q 'it has a box open' "$log.other"; then
          # The window's own query put up its error box before the other
          # query came: that one is refused and said so, never stacked.
          other_refused=yes
        elif [[ $handed == other || ${read[$kind]} == yes ]]; then
          [[ $status -eq 0 ]] || fail "$row: the start that handed over ended with $status"
        else
          [[ $status -eq 1 ]] || fail "$row: a refused query ended with $status, expected 1"
        fi
        until_true 20 has_window || fail "$row: no window"
        if [[ $kind == overflowing && $answered == no ]]; then
          until_true 20 has_box || fail "$row: no error box"
          answer_boxes
        fi
        ;;
    esac
    sleep 0.5
    [[ $(windows) -eq 1 ]] || fail "$row: $(windows) windows, expected one"
    app_pid=$window_pid
    kill -TERM "$window_pid"
    reap "$window_pid"
    app_pid=""
    [[ $status -eq 0 ]] || fail "$row: the window ended with $status"
    [[ -z $(owner) ]] || fail "$row: the name outlived the window"
    [[ $(grep -c '=' "$ini") -eq 45 ]] || fail "$row: the file holds $(grep -c '=' "$ini") keys, expected 45"
    saved=$(section "$ini" Length)
    [[ $saved == "${length_saved[$kind]}" ]] || fail "$row: [Length] holds '$saved', expected '${length_saved[$kind]}'"
    if [[ $situation == two_at_once ]]; then
      # The other start's query, whichever of the two owned the window.
      saved=$(section "$ini" Time)
      if [[ $other_refused == yes ]]; then
        [[ $saved == 'FormatIn=-1 FormatOut=-1 ValueIn=' ]] || fail "$row: [Time] holds '$saved' from a refused query"
      else
        [[ $saved == 'FormatIn=8 FormatOut=9 ValueIn=3' ]] || fail "$row: [Time] holds '$saved': a query was lost"
      fi
    fi
    echo "ok: $row"
  done
done
echo "PASS"
