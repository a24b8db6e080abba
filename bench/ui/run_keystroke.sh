#!/usr/bin/env bash
# Usage: bench/ui/run_keystroke.sh BUILD_DIR [KEYS]
#
# The cost of one keystroke as a person waits for it, from the key press to
# the repainted output box, in Unitora (Length page, kilometer to mile, value
# 12) and in a minimal Qt program whose second box copies the first, both
# mapped on one private Xvfb and typed into by turns (keystroke_timer). KEYS
# keystrokes each, 400 by default. Prints medians and Unitora's ratio.
set -euo pipefail
build=$(cd "$1" && pwd)
keys=${2:-400}
timer="$build/bench/ui/keystroke_timer"
mirror="$build/bench/ui/bench_keystroke_mirror"
unitora="$build/src/ui/unitora"
for program in "$timer" "$mirror" "$unitora"; do
  [[ -x $program ]] || { echo "missing $program (configure with -DUNITORA_BENCHMARKS=ON)" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
xvfb_pid=""
trap 'for p in "${pids[@]}" $xvfb_pid; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/private_xvfb.sh"
start_private_xvfb "$work" 1280x1024
export XDG_CONFIG_HOME="$work/config"

# Unitora opens on the Length page converting 12 kilometers to miles, clear
# of the mirror window, which opens at the top left.
mkdir -p "$XDG_CONFIG_HOME/unitora"
printf '[Unitora]\nTabIndex=0\nFormTop=40\nFormLeft=500\nFormWidth=399\nFormHeight=331\nIsMaximized=0\n[Length]\nFormatIn=0\nFormatOut=7\nValueIn=12\n' \
  >"$XDG_CONFIG_HOME/unitora/UNITORA.INI"

"$mirror" >/dev/null 2>&1 &
pids+=($!)
"$unitora" >/dev/null 2>&1 &
pids+=($!)
for title in Mirror "Unitora 32"; do
  for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"$title\"" && break
    sleep 0.1
  done
done
sleep 0.5   # first paints done
"$timer" "$keys" Mirror "Unitora 32"
