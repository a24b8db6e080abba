# Sourced by the scripts that start a desktop of their own (buses, Xvfb,
# launchers, a screen reader, and whatever those start in turn) and must end
# all of it, however deep, when they end.
#
# mark_started NAME: every process started from here on carries NAME=<a
# marker unique to this run> in its environment, and passes it on.
# end_started: ends each such process by its id, TERM first, KILL for those
# still there after five seconds. The calling shell itself is spared.

mark_started() {
  started_variable=$1
  started_marker="$1-$$-$RANDOM"
  export "$started_variable=$started_marker"
}

started_pids() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
    grep -qzx "$started_variable=$started_marker" "$environ" 2>/dev/null && echo "$pid"
  done
}

end_started() {
  local pids pid
  pids=$(started_pids)
  [[ -z $pids ]] && return
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  for _ in $(seq 50); do
    pids=$(for pid in $pids; do kill -0 "$pid" 2>/dev/null && echo "$pid"; done)
    [[ -z $pids ]] && return
    sleep 0.1
  done
  for pid in $pids; do kill -KILL "$pid" 2>/dev/null; done
}
