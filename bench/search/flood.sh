#!/usr/bin/env bash
# Usage: bench/search/flood.sh BUILD_DIR
#
# The search provider under floods, as a hostile neighbour would send them,
# on a private session bus that starts it from a staged install's service
# file. The window is the stand-in tests/search/fake_window (it takes the
# window's name 300 ms after it starts and answers OpenQuery), so that what
# is counted is the provider's doing:
#   run      200 KRunner Run calls from 4 callers at once: window processes
#            started, queries the window received, time to the last reply
#   launch   1,000 GNOME LaunchSearch calls from 4 callers at once: the same
#   copy     200 KRunner "copy-number" runs from 4 callers at once, through a
#            stand-in xclip that takes 200 ms: its runs, time to the last reply
#   metas    one GetResultMetas call with 100,000 ids: answers, time, the
#            provider's resident memory before and after (and its peak), and
#            a KRunner Match sent meanwhile against a Match alone (ratio)
# Needs the build's provider and its tests' bus_flood and fake_window.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tests/support/session_bus.sh"
if [[ ${1:-} != inside ]]; then
  build=$(cd "$1" && pwd)
  export flood=$build/tests/search/bus_flood fake=$build/tests/search/fake_window
  for program in "$flood" "$fake"; do
    [[ -x $program ]] || { echo "missing $program (build the targets bus_flood and fake_window)" >&2; exit 2; }
  done
  export work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export prefix=$work/usr
  stage_install "$build" "$prefix" search || exit 1
  # The window's names on the bus, from the header that states them.
  header=$here/../../src/ui/app/window_service.h
  window_bus_names "$header" || { echo "the window's names are not found in $header" >&2; exit 2; }
  mkdir -p "$prefix/bin"
  printf '#!/bin/sh\nexec "%s" "%s" "%s" "%s" "%s" "$@"\n' "$fake" "$work/window.log" \
    "$window_name" "$window_path" "$window_iface" >"$prefix/bin/unitora"
  chmod +x "$prefix/bin/unitora"
  mkdir -p "$work/bin"
  printf '#!/bin/sh\necho run >>"%s/xclip.log"\nsleep 0.2\ncat >/dev/null\n' "$work" >"$work/bin/xclip"
  chmod +x "$work/bin/xclip"
  session_bus_config "$work/session.conf" "$work" "$prefix/share/dbus-1/services"
  unset WAYLAND_DISPLAY
  PATH=$work/bin:$PATH DISPLAY=:99 LC_ALL=C.UTF-8 dbus-run-session --config-file="$work/session.conf" -- bash "$0" inside 2>&1 |
    grep -v '^dbus-daemon\['
  exit 0
fi

# ---------------------------------------------------------------------------
# Inside the private session bus.
installed_provider "$prefix"
call() { "$flood" "$name" "$krunner_path" "$gnome_path" "$@"; }
rss() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$provider/status"; }
ms() { sed -n 's/.* ms \([0-9]*\)$/\1/p'; }
# Ends the stand-in windows of the last round, by their ids, and empties the log.
end_windows() {
  local pid
  for pid in $(sed -n 's/^start \([0-9]*\).*/\1/p' "$work/window.log" 2>/dev/null); do
    kill "$pid" 2>/dev/null
  done
  for ((i = 0; i < 50; ++i)); do [[ -z $(name_owner_pid "$window_name") ]] && break; sleep 0.1; done
  : >"$work/window.log"
}
# Waits until the log has not grown for a second.
settle() {
  local before=-1 now
  for ((i = 0; i < 100; ++i)); do
    now=$(wc -l <"$work/window.log" 2>/dev/null || echo 0)
    [[ $now == "$before" ]] && return
    before=$now
    sleep 1
  done
}
# flood_round MODE COUNT TEXT: COUNT calls split over 4 callers at once.
flood_round() {
  local mode=$1 count=$2 text=$3 c slowest=0 t
  end_windows
  for c in 1 2 3 4; do call "$mode" $((count / 4)) "$text" >"$work/caller.$c" & done
  wait
  for c in 1 2 3 4; do
    t=$(ms <"$work/caller.$c")
    ((${t:-0} > slowest)) && slowest=$t
  done
  settle
  printf '%-7s %5d calls: %3d window processes started, %3d queries opened, last reply after %d ms\n' \
    "$mode" "$count" "$(grep -c '^start' "$work/window.log")" "$(grep -c '^open' "$work/window.log")" "$slowest"
}

id=$(gdbus call --session --dest "$name" --object-path "$gnome_path" \
  --method org.gnome.Shell.SearchProvider2.GetInitialResultSet "['5','km','in','mi']" |
  grep -o "'[^']*'" | head -n 1 | tr -d "'")
provider=$(name_owner_pid "$name")
echo "provider $provider, id [$id]"
flood_round run 200 "$id"
flood_round launch 1000 "12 in in cm"
end_windows
: >"$work/xclip.log"
for c in 1 2 3 4; do call copy 50 "$id" >"$work/caller.$c" & done
wait
slowest=0
for c in 1 2 3 4; do
  t=$(ms <"$work/caller.$c")
  ((${t:-0} > slowest)) && slowest=$t
done
sleep 2
printf 'copy      200 calls: %3d clipboard tool runs, last reply after %d ms\n' "$(grep -c run "$work/xclip.log")" "$slowest"

alone=$(call match 1 "5 km in mi" | ms)
before=$(rss VmRSS)
call metas 100000 "$id" >"$work/metas" &
metas=$!
# Matches sent one after another while the metas call is under way: the
# slowest answer.
slowest=0 matches=0
while kill -0 "$metas" 2>/dev/null; do
  t=$(call match 1 "5 km in mi" | ms)
  matches=$((matches + 1))
  ((${t:-0} > slowest)) && slowest=$t
done
wait "$metas"
sleep 1
echo "metas   100,000 ids: $(sed -n 's/.*answers \([0-9]*\).*/\1/p' "$work/metas") answers in $(ms <"$work/metas") ms;" \
  "memory ${before} kB before, $(rss VmRSS) kB after, peak $(rss VmHWM) kB"
# Five more such calls, one after another: what stays resident after them.
for ((i = 0; i < 5; ++i)); do call metas 100000 "$id" >/dev/null; done
sleep 1
echo "        after 5 more such calls: memory $(rss VmRSS) kB"
echo "Match alone ${alone} ms; $matches sent during the metas call, the slowest ${slowest} ms"
kill "$provider"
