#!/usr/bin/env bash
# Usage: bench/startup/run_startup.sh BUILD_DIR [RUNS]
# Median time from exec to the main window mapped, and peak resident memory,
# of Unitora and of the bare Qt floor, side by side on one private Xvfb.
set -euo pipefail
build=$1
runs=${2:-10}
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config"
unset WAYLAND_DISPLAY
mkdir -p -m 700 "$work/run" && export XDG_RUNTIME_DIR="$work/run"
# A settings file in use: every category with two units and a value, so the
# start-up reads all 45 keys and converts thirteen times.
mkdir -p "$XDG_CONFIG_HOME/unitora"
{
  printf '[Unitora]\nTabIndex=3\nFormTop=40\nFormLeft=60\nFormWidth=399\nFormHeight=331\nIsMaximized=0\n'
  for section in Length Area Volume Time Speed Mass Force Energy Power Pressure Temperature Angle Light; do
    printf '[%s]\nFormatIn=0\nFormatOut=1\nValueIn=12.5\n' "$section"
  done
} >"$XDG_CONFIG_HOME/unitora/UNITORA.INI"
timer="$build/bench/startup/startup_timer"
# One warm-up each so both start from a warm file cache.
"$timer" 1 "Floor 32" "$build/bench/startup/bench_startup_floor" >/dev/null
"$timer" 1 "Unitora 32" "$build/src/ui/unitora" >/dev/null
echo "== floor (bare Qt window of the same shape)"
"$timer" "$runs" "Floor 32" "$build/bench/startup/bench_startup_floor" | tee "$work/floor"
echo "== unitora"
"$timer" "$runs" "Unitora 32" "$build/src/ui/unitora" | tee "$work/unitora"
python3 - "$work/floor" "$work/unitora" <<'PY'
import re, sys
def med(path):
    line = [l for l in open(path) if l.startswith("median")][0]
    ms, mb = map(float, re.findall(r"([\d.]+) (?:ms|MB)", line))
    return ms, mb
f, u = med(sys.argv[1]), med(sys.argv[2])
print(f"ratio unitora/floor: time {u[0]/f[0]:.2f}x, peak RSS {u[1]/f[1]:.2f}x")
PY
