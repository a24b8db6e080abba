#!/usr/bin/env bash
# Usage: window_frame.sh PATH/TO/unitora
# Starts its own Xvfb (1280x1024), first bare, then with openbox, and starts
# the program with stored frames, some that ask for less than the window's
# smallest size, far below the screen. The window must come up whole on the
# screen, title bar included, at a stored size that fits, and write back the
# frame it really had; last, under a rule that maximizes it, it stays so.
set -euo pipefail
program=$1
support="$(dirname "${BASH_SOURCE[0]}")/../support"
source "$support/e2e_prelude.sh" Xvfb xdotool xprop xwininfo openbox
source "$support/private_xvfb.sh"
start_private_xvfb "$work" 1280x1024
screen_height=1024
export XDG_CONFIG_HOME="$work/config"
ini="$XDG_CONFIG_HOME/unitora/UNITORA.INI"
mkdir -p "$(dirname "$ini")"

# Starts the program on the stored frame "top left width height" and waits
# for its window ($window); $1 names the case in messages.
start_on() {
  local top left width height
  read -r top left width height <<<"$2"
  printf '[Unitora]\nFormTop=%s\nFormLeft=%s\nFormWidth=%s\nFormHeight=%s\nIsMaximized=0\n' \
    "$top" "$left" "$width" "$height" >"$ini"
  "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^Unitora 32$' | head -n1)
  [[ -n $window ]] || fail "$1: the main window did not appear"
}

# Ends the program as a session's end does; it must exit cleanly.
stop() {
  kill -TERM "$app_pid"
  wait "$app_pid" || fail "$1: exit code $?"
  app_pid=""
}

# With no window manager nothing ever frames the window: a size given to it
# after a stored size was applied is still the size written back.
start_on "no window manager" "100 100 500 400"
xdotool windowsize --sync "$window" 560 430
sleep 0.5 # the program hears of its new size
stop "no window manager"
grep -qx "FormWidth=560" "$ini" && grep -qx "FormHeight=430" "$ini" \
  || fail "no window manager, resized to 560x430: $(grep -E 'FormWidth|FormHeight' "$ini" | tr '\n' ' ')written"

start_openbox "$work/openbox.log"
# The frame's top and height as "top height", once the window manager has
# framed the window and it has stopped moving.
frame_of() {
  local window=$1 last="" now="" extents client_top client_height
  for _ in $(seq 50); do
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -oE '[0-9]+, [0-9]+, [0-9]+, [0-9]+$' || true)
    if [[ -n $extents ]]; then
      IFS=', ' read -r _ _ frame_top_edge frame_bottom_edge <<<"$extents"
      client_top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
      client_height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
      now="$((client_top - frame_top_edge)) $((client_height + frame_top_edge + frame_bottom_edge))"
      [[ $now == "$last" ]] && break
      last=$now
    fi
    sleep 0.2
  done
  printf '%s' "$now"
}

for height in 0 -1; do
  start_on "FormHeight=$height" "2000 100 395 $height"
  read -r top frame_height <<<"$(frame_of "$window")"
  [[ -n $top ]] || fail "FormHeight=$height: the window manager did not frame the window"
  ((top >= 0 && top + frame_height <= screen_height)) \
    || fail "FormHeight=$height: the frame spans $top..$((top + frame_height)) on a screen $screen_height high"
  stop "FormHeight=$height"
  grep -qx "FormTop=$top" "$ini" || fail "FormHeight=$height: $(grep FormTop "$ini") written, the frame was at $top"
  grep -qx "FormHeight=$frame_height" "$ini" \
    || fail "FormHeight=$height: $(grep FormHeight "$ini") written, the frame was $frame_height high"
done

# An ordinary stored frame is the frame the window gets, not one grown by
# the title bar and borders, whether its width differs from the window's own
# (391) or only its height does; a height the user gives the window
# afterwards stays, and is the one written back.
for width in 500 391; do
  start_on "FormWidth=$width" "100 100 $width 400"
  read -r top frame_height <<<"$(frame_of "$window")"
  [[ "$top $frame_height" == "100 400" ]] \
    || fail "FormWidth=$width, stored top 100, height 400: the frame is at $top, $frame_height high"
  xdotool windowsize --sync "$window" "$width" 450
  read -r top frame_height <<<"$(frame_of "$window")"
  ((frame_height > 450)) || fail "FormWidth=$width, resized to a client 450 high: the frame is $frame_height high"
  stop "FormWidth=$width"
  grep -qx "FormHeight=$frame_height" "$ini" \
    || fail "FormWidth=$width: $(grep FormHeight "$ini") written, the frame was $frame_height high"
done

# A window manager that maximizes the window as it maps it (a rule of the
# user's) has the last word over a stored size still waiting to be applied:
# the window stays maximized, and is saved so.
sed 's|</applications>|<application title="Unitora 32"><maximized>yes</maximized></application>&|' \
  /etc/xdg/openbox/rc.xml >"$work/rc.xml"
grep -q 'Unitora 32' "$work/rc.xml" || fail "no openbox configuration to add a window rule to"
kill "$wm_pid"
wait "$wm_pid" || true
# The old window manager's mark stays on the root window after it has gone:
# it is taken away, so that start_openbox waits for the new one.
xprop -root -remove _NET_SUPPORTING_WM_CHECK
start_openbox "$work/openbox-rule.log" --config-file "$work/rc.xml"
start_on "maximizing rule" "100 100 500 400"
state=""
for _ in $(seq 300); do
  state=$(xprop -id "$window" _NET_WM_STATE)
  [[ $state == *MAXIMIZED_VERT* ]] && break
  sleep 0.1
done
sleep 1 # the window's framing settles
state=$(xprop -id "$window" _NET_WM_STATE)
[[ $state == *MAXIMIZED_VERT*MAXIMIZED_HORZ* || $state == *MAXIMIZED_HORZ*MAXIMIZED_VERT* ]] \
  || fail "maximizing rule: the window is not maximized ($state)"
stop "maximizing rule"
grep -qx "IsMaximized=1" "$ini" || fail "maximizing rule: $(grep IsMaximized "$ini") written"
echo "PASS"
