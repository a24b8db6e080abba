#!/usr/bin/env bash
# search_provider_flood.sh BUILD-DIR BUS-FLOOD FAKE-WINDOW
#
# The search provider under floods and the window it opens. A private
# session bus starts the provider from a staged install's service file;
# bus_flood sends many calls at once from several callers. The window is
# fake_window, a stand-in that takes the window's name on the bus after a
# start-up delay and logs every process start and every query it is given,
# so that the checks count window processes and queries:
#   - 200 Run and 1,000 LaunchSearch calls start one window process, which
#     gets the first query on its command line and the later ones over the
#     bus, in the order they came, at most eight of them;
#   - a window that owns the name gets every query, no process is started;
#   - a window that ends without taking the name: the queries that waited
#     for it are dropped and the next one starts a window again;
#   - 100 copies through a slow clipboard tool run it twice (the first text,
#     then the latest), not 100 times one after another;
#   - GetResultMetas with 100,000 ids answers the first sixteen, and a Match
#     sent meanwhile is answered by the same process.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session_bus.sh"

if [[ ${1:-} != inside ]]; then
  build=$1
  for tool in dbus-run-session dbus-daemon gdbus cmake; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed; skipping"; exit 77; }
  done
  export flood=$2 fake=$3
  export work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export prefix=$work/usr
  stage_install "$build" "$prefix" search || exit 1
  # The window's names on the bus, from the header of the window that owns them.
  header=$(dirname "${BASH_SOURCE[0]}")/../../src/ui/app/window_service.h
  window_bus_names "$header" || { echo "FAIL: the window's names are not found in $header"; exit 1; }
  # A clipboard tool that takes a second and a half, first on PATH under an X
  # display.
  mkdir -p "$work/bin"
  printf '#!/bin/sh\necho run >>"%s/xclip.log"\nsleep 1.5\ncat >"%s/xclip.text"\n' "$work" "$work" >"$work/bin/xclip"
  chmod +x "$work/bin/xclip"
  session_bus_config "$work/session.conf" "$work" "$prefix/share/dbus-1/services"
  unset WAYLAND_DISPLAY
  PATH=$work/bin:$PATH DISPLAY=:99 LC_ALL=C.UTF-8 dbus-run-session --config-file="$work/session.conf" -- bash "$0" inside
  exit $?
fi

# ---------------------------------------------------------------------------
# Inside the private session bus.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() { [[ $2 == "$3" ]] || fail "$1: expected [$3], got [$2]"; }

installed_provider "$prefix"
call() { "$flood" "$name" "$krunner_path" "$gnome_path" "$@"; }
gnome() { gdbus call --session --dest "$name" --object-path "$gnome_path" --method "org.gnome.Shell.SearchProvider2.$1" "${@:2}"; }
log=$work/window.log
field() { sed -n "s/.*$1 \([0-9]*\).*/\1/p"; }

# window DELAY-MS [no]: the stand-in window the provider starts from now on;
# it comes up after DELAY-MS, and with "no" ends then without taking the name.
window() {
  printf '#!/bin/sh\nFAKE_WINDOW_DELAY_MS=%s FAKE_WINDOW_TAKES_NAME=%s exec "%s" "%s" "%s" "%s" "%s" "$@"\n' \
    "$1" "${2:-yes}" "$fake" "$log" "$window_name" "$window_path" "$window_iface" >"$prefix/bin/unitora"
  chmod +x "$prefix/bin/unitora"
}
# Ends the stand-in windows started so far, by their ids, and empties the log.
end_windows() {
  local pid
  for pid in $(sed -n 's/^start \([0-9]*\).*/\1/p' "$log" 2>/dev/null); do kill "$pid" 2>/dev/null; done
  for ((i = 0; i < 100; ++i)); do [[ -z $(name_owner_pid "$window_name") ]] && break; sleep 0.1; done
  : >"$log"
}
# Waits until the log holds a line matching $1.
wait_log() {
  for ((i = 0; i < 100; ++i)); do grep -q "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
starts() { grep -c '^start' "$log"; }
# The queries the window got, in order: its command line's, then OpenQuery's.
queries() { sed -n 's/^\(start\|open\) [0-9]* //p' "$log" | paste -sd '|'; }
# flood MODE COUNT TEXT: COUNT calls, a quarter from each of 4 callers at once.
flood() {
  local c status=0
  for c in 1 2 3 4; do call "$1" $(($2 / 4)) "$3" >"$work/caller.$c" & done
  for c in 1 2 3 4; do wait -n || status=1; done
  cat "$work"/caller.* | grep -v ' errors 0 ' && status=1
  return $status
}
mkdir -p "$prefix/bin"
: >"$log"

id=$(gnome GetInitialResultSet "['5','km','in','mi']" | grep -o "'[^']*'" | head -n 1 | tr -d "'")
provider=$(name_owner_pid "$name")
[[ -n $id && -n $provider ]] || fail "the provider gave no result for 5 km in mi"

# --- floods while no window runs: one process, the queries handed to it
# (How many of the copies reach the window depends on how fast the calls
# come; each that does is the same query.)
window 1000
flood run 200 "$id" || fail "200 Run calls were not all answered"
wait_log '^owner' || fail "the started window never took its name"
sleep 1
expect "window processes started by 200 Run calls" "$(starts)" 1
expect "the queries 200 Run calls of one result gave the window" "$(queries | tr '|' '\n' | sort -u)" "5 km in mi"
end_windows

window 1000
flood launch 1000 "12 in in cm" || fail "1,000 LaunchSearch calls were not all answered"
wait_log '^owner'
sleep 1
expect "window processes started by 1,000 LaunchSearch calls" "$(starts)" 1

# --- a window running: every query goes to it, no process is started
for query in "1 km in mi" "2 kg in lb"; do gnome LaunchSearch "['${query// /\',\'}']" 0 >/dev/null; done
wait_log '^open .* 2 kg in lb$' || fail "the running window was not given the queries"
expect "window processes after two more queries" "$(starts)" 1
expect "the queries the running window got" "$(queries | sed 's/^\(12 in in cm|\)*//')" "1 km in mi|2 kg in lb"
end_windows

# --- queries while the window starts: in order, at most eight waiting,
# the latest kept
window 3000
for n in $(seq 1 12); do gnome LaunchSearch "['$n','km','in','mi']" 0 >/dev/null; done
wait_log '^open .* 12 km in mi$' || fail "the last query never reached the window"
sleep 0.5
expect "window processes for twelve queries" "$(starts)" 1
expect "the queries given while it started" "$(queries)" \
  "1 km in mi|5 km in mi|6 km in mi|7 km in mi|8 km in mi|9 km in mi|10 km in mi|11 km in mi|12 km in mi"
end_windows

# --- a window that ends without taking the name: what waited is dropped,
# and the next query starts a window again
window 2000 no
flood run 100 "$id" || fail "100 Run calls were not all answered"
gnome LaunchSearch "['3','km','in','mi']" 0 >/dev/null
wait_log '^gave-up' || fail "the stand-in did not end"
sleep 0.5
expect "window processes while the first was starting" "$(starts)" 1
window 300
gnome LaunchSearch "['4','km','in','mi']" 0 >/dev/null
wait_log '^owner' || fail "no window was started after the first ended"
expect "the queries after the window ended" "$(sed -n 's/^start [0-9]* //p' "$log" | paste -sd '|')" \
  "5 km in mi|4 km in mi"
end_windows

# --- copies faster than the clipboard tool takes them: the first, then the
# latest; the calls are all answered meanwhile
flood copy 100 "$id" || fail "100 copy calls were not all answered"
for ((i = 0; i < 50; ++i)); do [[ $(grep -c run "$work/xclip.log" 2>/dev/null) == 2 ]] && break; sleep 0.1; done
sleep 1
expect "clipboard tool runs for 100 copies" "$(grep -c run "$work/xclip.log")" 2
expect "the text copied last" "$(cat "$work/xclip.text")" "3.106855961"

# --- GetResultMetas with 100,000 ids: the first sixteen answered; a Match
# sent meanwhile is answered by the same process
call metas 100000 "$id" >"$work/metas" &
metas=$!
match=$(gdbus call --session --dest "$name" --object-path "$krunner_path" --method org.kde.krunner1.Match "5 km in mi")
wait "$metas" || fail "GetResultMetas of 100,000 ids failed: $(cat "$work/metas")"
expect "metas answered for 100,000 ids" "$(field answers <"$work/metas")" 16
grep -q "'3.106855961 mi'" <<<"$match" || fail "a Match during the metas call: $match"
# What cannot have an answer is refused whole, however large.
terms=$(printf "'5',%.0s" {1..20000})
expect "GetInitialResultSet of 20,000 terms" "$(gnome GetInitialResultSet "[${terms%,}]")" "(@as [],)"
expect "the same process answered throughout" "$(name_owner_pid "$name")" "$provider"

kill "$provider"
((failures == 0)) && echo "floods: all checks passed"
exit $((failures != 0))
