# Sourced by the scripts that run real windows (the real-window test and the
# start-up and keystroke benchmarks): a private Xvfb, apart from any display
# the caller has.
#
# start_private_xvfb WORK SIZE: starts Xvfb with one screen of SIZE pixels
# (e.g. 1024x768), its log in WORK/xvfb.log; sets xvfb_pid (the caller kills
# it); points DISPLAY at it and makes Qt use it; gives the programs a private
# runtime folder in WORK/run. Returns 1 when the server does not come up.
start_private_xvfb() {
  local work=$1 size=$2
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY SESSION_MANAGER
  mkdir -p -m 700 "$work/run"
  export XDG_RUNTIME_DIR="$work/run"
}
