#!/usr/bin/env bash
# Usage: bench/search/run_search.sh BUILD_DIR [ROUNDS]
#
# The search provider's speed, and GNOME Calculator's search provider on the
# same queries in the same run (package gnome-calculator, when installed):
#   in-process   one query answered (bench_search, Google Benchmark)
#   activation   from the first call to a provider that is not running until
#                its answer: the session bus starts the program (median of
#                ROUNDS/50 starts, each after ending the last one)
#   round trip   one query over the session bus to a running provider:
#                KRunner's Match, and GNOME Shell's GetInitialResultSet with
#                GetResultMetas (median of ROUNDS calls; GNOME Calculator's
#                of ROUNDS/100, as each of its answers takes a process)
# The build must be configured with -DUNITORA_BENCHMARKS=ON. Everything runs
# on a private session bus, under a private Xvfb (GNOME Calculator's provider
# needs a display) and in an English locale compiled into a scratch folder
# (GNOME Calculator answers no unit query in the C locale).
set -euo pipefail
support=$(dirname "${BASH_SOURCE[0]}")/../../tests/support
source "$support/private_xvfb.sh"
source "$support/session_bus.sh"
if [[ ${1:-} != inside ]]; then
  build=$(cd "$1" && pwd)
  export rounds=${2:-2000}
  export timer=$build/bench/search/bus_timer
  for program in "$build/bench/search/bench_search" "$timer"; do
    [[ -x $program ]] || { echo "missing $program (configure with -DUNITORA_BENCHMARKS=ON)" >&2; exit 2; }
  done

  echo "== in-process: one query answered"
  "$build/bench/search/bench_search" --benchmark_min_time=0.2 2>/dev/null | grep -E '^(Answer|Benchmark|---)'

  export work=$(mktemp -d)
  xvfb_pid=""
  trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
  start_private_xvfb "$work" 800x600
  export prefix=$work/usr
  cmake --install "$build" --prefix "$prefix" --component search >/dev/null
  mkdir -p "$work/locale"
  localedef -i en_US -f UTF-8 "$work/locale/en_US.UTF-8" >/dev/null 2>&1 || true
  session_bus_config "$work/session.conf" "$work" "$prefix/share/dbus-1/services" /usr/share/dbus-1/services
  LOCPATH=$work/locale LANG=en_US.UTF-8 LC_ALL= \
    dbus-run-session --config-file="$work/session.conf" -- bash "$0" inside 2>&1 | grep -v '^dbus-daemon\['
  exit 0
fi

# ---------------------------------------------------------------------------
# Inside the private session bus.
# "{n}": a value that differs in every call (see bus_timer.cpp).
queries=("{n} km in mi" "{n} kg in lb" "{n}.5 m in ft" "{n} l in gal")
installed_provider "$prefix"
ours=$name ours_gnome=$gnome_path ours_krunner=$krunner_path
calc=org.gnome.Calculator.SearchProvider
calc_path=/org/gnome/Calculator/SearchProvider
have_calc=no
[[ -f /usr/share/dbus-1/services/$calc.service ]] && have_calc=yes

stop() { # ends the provider owning name $1, by its process id, and waits until the name is free
  local pid
  pid=$(name_owner_pid "$1")
  [[ -n $pid ]] || return 0
  kill "$pid"
  for ((i = 0; i < 200; ++i)); do [[ -z $(name_owner_pid "$1") ]] && return 0; sleep 0.05; done
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# activation NAME MODE PATH STARTS: median ms from the first call to its answer
activation() {
  for ((s = 0; s < $4; ++s)); do
    stop "$1"
    "$timer" "$2" "$1" "$3" 0 "${queries[0]}" | sed -n 's/^first \([0-9.]*\) ms.*/\1/p'
  done | median
}
round_trip() { # NAME MODE PATH ROUNDS: prints what was answered, then the median in us
  "$timer" "$2" "$1" "$3" "$4" "${queries[@]}" >"$work/timer.out"
  sed -n 's/^  /    /p' "$work/timer.out" >&2
  sed -n 's/^rounds .* median \([0-9.]*\) us.*/\1/p' "$work/timer.out"
}

starts=$((rounds / 50 > 5 ? rounds / 50 : 5))
echo
echo "== over the session bus ($starts starts, $rounds calls; queries: ${queries[*]})"
ours_start=$(activation "$ours" krunner "$ours_krunner" "$starts")
echo "Unitora, activation to first Match answer:      $ours_start ms"
ours_match=$(round_trip "$ours" krunner "$ours_krunner" "$rounds" 2>/dev/null)
echo "Unitora, Match round trip:                      $ours_match us"
echo "Unitora, GNOME Shell's two calls:" 
ours_pair=$(round_trip "$ours" gnome "$ours_gnome" "$rounds")
echo "Unitora, GetInitialResultSet + GetResultMetas:  $ours_pair us"
stop "$ours"
if [[ $have_calc == yes ]]; then
  calc_rounds=$((rounds / 100 > 8 ? rounds / 100 : 8))
  calc_start=$(activation "$calc" gnome "$calc_path" 5)
  echo "GNOME Calculator, activation to first answer:   $calc_start ms"
  echo "GNOME Calculator, GNOME Shell's two calls:"
  calc_pair=$(round_trip "$calc" gnome "$calc_path" "$calc_rounds")
  echo "GNOME Calculator, GetInitialResultSet + GetResultMetas: $calc_pair us ($calc_rounds calls)"
  stop "$calc"
  awk -v a="$calc_start" -v b="$ours_start" -v c="$calc_pair" -v d="$ours_pair" 'BEGIN {
    printf "ratio GNOME Calculator / Unitora: activation %.1fx, per query %.0fx\n", a / b, c / d }'
else
  echo "GNOME Calculator is not installed (apt-get install gnome-calculator): no comparison"
fi
