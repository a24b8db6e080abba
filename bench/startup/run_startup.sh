#!/usr/bin/env bash
# Usage: bench/startup/run_startup.sh BUILD_DIR [ROUNDS]
#
# Time from exec to the main window's MapNotify, and peak resident memory, of
# three starts on one private Xvfb:
#   floor      a bare Qt Widgets window of the same shape (bench_startup_floor)
#   settings   Unitora with a settings file that fills every category
#   first      Unitora with no settings file (a fresh config folder each time)
# The three are interleaved, one of each per round and the order rotated each
# round, so a change of load on the machine touches all three alike. One
# warm-up round goes first and is not counted. Prints the median of each and
# the ratios of Unitora to the floor.
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-30}
timer="$build/bench/startup/startup_timer"
floor="$build/bench/startup/bench_startup_floor"
unitora="$build/src/ui/unitora"
for program in "$timer" "$floor" "$unitora"; do
  [[ -x $program ]] || { echo "missing $program (configure with -DUNITORA_BENCHMARKS=ON)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/private_xvfb.sh"
start_private_xvfb "$work" 1280x1024

# A settings file in use: every category with two units and a value, so the
# start-up reads all 45 keys and converts thirteen times.
settings_home="$work/settings"
mkdir -p "$settings_home/unitora"
write_settings() {
  {
    printf '[Unitora]\nTabIndex=3\nFormTop=40\nFormLeft=60\nFormWidth=399\nFormHeight=331\nIsMaximized=0\n'
    for section in Length Area Volume Time Speed Mass Force Energy Power Pressure Temperature Angle Light; do
      printf '[%s]\nFormatIn=0\nFormatOut=1\nValueIn=12.5\n' "$section"
    done
  } >"$settings_home/unitora/UNITORA.INI"
}

# start KIND: one timed start; prints "KIND MS MB".
start() {
  local kind=$1 line
  case $kind in
    floor) line=$(XDG_CONFIG_HOME="$work/floor" "$timer" 1 "Floor 32" "$floor") ;;
    settings) write_settings
              line=$(XDG_CONFIG_HOME="$settings_home" "$timer" 1 "Unitora 32" "$unitora") ;;
    first) rm -rf "$work/first"
           line=$(XDG_CONFIG_HOME="$work/first" "$timer" 1 "Unitora 32" "$unitora") ;;
  esac
  line=$(grep '^median' <<<"$line")
  [[ $line =~ ([0-9.]+)\ ms,\ ([0-9.]+)\ MB ]] || { echo "no measurement for $kind" >&2; exit 1; }
  echo "$kind ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

kinds=(floor settings first)
for kind in "${kinds[@]}"; do start "$kind" >/dev/null; done   # warm-up
: >"$work/results"
for ((round = 0; round < rounds; ++round)); do
  for ((i = 0; i < 3; ++i)); do
    start "${kinds[(round + i) % 3]}" >>"$work/results"
  done
done

python3 - "$work/results" "$rounds" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    kind, ms, mb = line.split()
    runs.setdefault(kind, []).append((float(ms), float(mb)))
med = {k: (statistics.median(t for t, _ in v), statistics.median(m for _, m in v))
       for k, v in runs.items()}
print(f"{sys.argv[2]} interleaved rounds, medians (time to MapNotify, peak RSS):")
names = {"floor": "floor (bare Qt window)", "settings": "Unitora, settings file",
         "first": "Unitora, first start"}
for k in ("floor", "settings", "first"):
    print(f"  {names[k]:24} {med[k][0]:7.1f} ms  {med[k][1]:6.1f} MB")
for k in ("settings", "first"):
    print(f"  ratio {names[k]:18} time {med[k][0] / med['floor'][0]:.2f}x, "
          f"peak RSS {med[k][1] / med['floor'][1]:.2f}x")
PY
