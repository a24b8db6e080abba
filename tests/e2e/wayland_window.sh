#!/usr/bin/env bash
# Usage: wayland_window.sh PATH/TO/unitora
# Starts its own headless weston and runs the program on it natively (Qt's
# Wayland plugin) three times. A Wayland client is never told where its
# window is and cannot place it, so an unchanged window must write back the
# frame it read: the stored place and size come back unchanged each time.
set -euo pipefail
program=$1
command -v weston >/dev/null || { echo "SKIP: weston missing"; exit 77; }
qt_plugins=$(dirname "$(find /usr/lib -path '*qt6/plugins/platforms/libqxcb.so' -print -quit 2>/dev/null)")
[[ -e $qt_plugins/libqwayland-generic.so ]] || { echo "SKIP: Qt's Wayland plugin missing"; exit 77; }

work=$(mktemp -d)
weston_pid=""
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A private runtime folder (weston wants it closed to others) and socket.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=unitora-test QT_QPA_PLATFORM=wayland
unset DISPLAY SESSION_MANAGER
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 \
  --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "weston did not start: $(cat "$work/weston.log")"

export XDG_CONFIG_HOME="$work/config"
ini="$XDG_CONFIG_HOME/unitora/UNITORA.INI"
mkdir -p "$(dirname "$ini")"
printf '[Unitora]\nFormTop=200\nFormLeft=300\nFormWidth=500\nFormHeight=400\nIsMaximized=0\n' >"$ini"
frame() { grep -E '^Form(Top|Left|Width|Height)=' "$ini" | sort | tr '\n' ' '; }
stored=$(frame)

for run in 1 2 3; do
  # The protocol log tells when the window is on the screen: the client has
  # acknowledged the compositor's configure and committed its first frame.
  WAYLAND_DEBUG=client "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  shown() { sed -n '/xdg_surface@[0-9]*\.ack_configure/,$p' "$work/app.log" | grep -q 'wl_surface@[0-9]*\.commit'; }
  for _ in $(seq 200); do
    shown && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  shown \
    || fail "run $run: the window was not shown: $(grep -v '^\[' "$work/app.log" | head -n5)"
  grep -q 'qt.qpa.plugin\|failed' "$work/app.log" && fail "run $run: $(grep -v '^\[' "$work/app.log" | head -n5)"
  kill -TERM "$app_pid"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "run $run: exit code $status"
  [[ $(frame) == "$stored" ]] || fail "run $run: the frame came back as '$(frame)', stored was '$stored'"
done
echo "PASS"
