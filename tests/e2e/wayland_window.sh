#!/usr/bin/env bash
# Usage: wayland_window.sh PATH/TO/unitora
# Starts its own headless weston and runs the program on it natively (Qt's
# Wayland plugin) three times. A Wayland client is never told where its
# window is and cannot place it, so an unchanged window must write back the
# frame it read: the stored place and size come back unchanged each time.
# Then, when Xwayland is there, the same three runs through it as an X11
# client, whose frame the window system does tell: exact as well.
set -euo pipefail
program=$1
qt_plugins=$(dirname "$(find /usr/lib -path '*qt6/plugins/platforms/libqxcb.so' -print -quit 2>/dev/null)")
[[ -e $qt_plugins/libqwayland-generic.so ]] || { echo "SKIP: Qt's Wayland plugin missing"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_prelude.sh" weston

# A private runtime folder (weston wants it closed to others) and socket.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=unitora-test QT_QPA_PLATFORM=wayland
unset DISPLAY SESSION_MANAGER
xwayland=()
command -v Xwayland >/dev/null && command -v xdotool >/dev/null && xwayland=(--xwayland)
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 \
  --idle-time=0 "${xwayland[@]}" >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "weston did not start: $(cat "$work/weston.log")"

export XDG_CONFIG_HOME="$work/config"
ini="$XDG_CONFIG_HOME/unitora/UNITORA.INI"
mkdir -p "$(dirname "$ini")"
frame() { grep -E '^Form(Top|Left|Width|Height)=' "$ini" | sort | tr '\n' ' '; }

# The protocol log tells when a native window is on the screen: the client
# has acknowledged the compositor's configure and committed its first frame.
shown_natively() {
  sed -n '/xdg_surface@[0-9]*\.ack_configure/,$p' "$work/app.log" | grep -q 'wl_surface@[0-9]*\.commit'
}
shown_on_x11() { [[ -n $(xdotool search --onlyvisible --name '^Unitora 32$' 2>/dev/null) ]]; }

# start_shown PLATFORM RUN SHOWN: starts the program and waits until SHOWN
# says its window is on the screen. Returns 1 when it is not (start_status
# says whether the program still runs or how it ended).
start_shown() {
  local platform=$1 shown=$3
  # The log is emptied here, not by the program's redirection: that happens
  # in the child, which may run after the first look at the log, and the
  # last run's log would then pass for this one's window.
  : >"$work/app.log"
  QT_QPA_PLATFORM=$platform WAYLAND_DEBUG=client "$program" >>"$work/app.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 200); do
    $shown && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  $shown && return 0
  if kill -0 "$app_pid" 2>/dev/null; then
    start_status="still running"
    kill "$app_pid"
  else
    start_status=0
    wait "$app_pid" || start_status=$?
    start_status="exit status $start_status"
  fi
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  return 1
}

# three_runs PLATFORM: starts and ends the program three times on PLATFORM.
three_runs() {
  local platform=$1 shown=shown_natively run status
  [[ $platform == xcb ]] && shown=shown_on_x11
  printf '[Unitora]\nFormTop=200\nFormLeft=300\nFormWidth=500\nFormHeight=400\nIsMaximized=0\n' >"$ini"
  local stored
  stored=$(frame)
  for run in 1 2 3; do
    start_shown "$platform" "$run" "$shown" \
      || fail "$platform, run $run: the window was not shown ($start_status): $(tail -n5 "$work/app.log")"
    grep -q 'qt.qpa.plugin\|failed' "$work/app.log" && fail "$platform, run $run: $(grep -v '^\[' "$work/app.log" | head -n5)"
    kill -TERM "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [[ $status -eq 0 ]] || fail "$platform, run $run: exit code $status: $(grep -v '^\[' "$work/app.log" | head -n20)"
    [[ $(frame) == "$stored" ]] || fail "$platform, run $run: the frame came back as '$(frame)', stored was '$stored'"
  done
}

three_runs wayland
if ((${#xwayland[@]})); then
  for _ in $(seq 100); do grep -q 'xserver listening on display' "$work/weston.log" && break; sleep 0.1; done
  display=$(grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" | grep -o ':[0-9]*$' || true)
  [[ -n $display ]] || fail "Xwayland did not start: $(cat "$work/weston.log")"
  DISPLAY=$display three_runs xcb
fi
echo "PASS"
