# Sourced first by the whole-program scripts under tests/e2e, after `set
# -euo pipefail`:
#
#   source ".../support/e2e_prelude.sh" TOOL...
#
# Skips the test (exit 77) when one of the TOOLs is missing; makes the work
# folder `work`; on exit ends whatever the script started and recorded in
# app_pid, wm_pid, weston_pid, xvfb_pid or bus_pid (in that order: the
# program before the servers it uses) and removes the work folder. fail
# MESSAGE ends the test as failed.
for tool in "$@"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done

work=$(mktemp -d)
app_pid=""
wm_pid=""
weston_pid=""
xvfb_pid=""
bus_pid=""
e2e_cleanup() {
  local pid
  for pid in "$app_pid" "$wm_pid" "$weston_pid" "$xvfb_pid" "$bus_pid"; do
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap e2e_cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# start_openbox LOG [OPTION...]: starts openbox (wm_pid) on $DISPLAY and
# waits until it has taken the screen, so that the windows mapped from then
# on are its own; on a loaded machine that can take many seconds.
start_openbox() {
  local log=$1
  shift
  openbox "$@" >"$log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not take the screen within 30 s: $(cat "$log")"
}
