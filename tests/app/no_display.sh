#!/usr/bin/env bash
# Usage: no_display.sh PATH/TO/unitora
# Started where no display can be opened, the program says so in one line
# naming the variables it looked at, exits 1 and leaves the settings alone.
# A platform asked for that needs no display (offscreen) still runs.
set -euo pipefail
program=$1
work=$(mktemp -d)
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill -9 "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -m 700 "$work/run"
folder="$work/config/unitora"
mkdir -p "$folder"
printf '[Unitora]\nTabIndex=3\n[Length]\nValueIn=12\n' >"$folder/UNITORA.INI"
cp "$folder/UNITORA.INI" "$work/stored"
# No display of any kind, nor a session bus or manager to reach.
run=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u SESSION_MANAGER -u DBUS_SESSION_BUS_ADDRESS
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run")

# An X display that does not exist, then none at all (the variables unset).
while read -r what display expected; do
  status=0
  if [[ $display == - ]]; then
    "${run[@]}" "$program" >"$work/out" 2>"$work/err" || status=$?
  else
    "${run[@]}" DISPLAY="$display" "$program" >"$work/out" 2>"$work/err" || status=$?
  fi
  [[ $status -eq 1 ]] || fail "$what: exit code $status, expected 1; $(head -n3 "$work/err")"
  [[ ! -s $work/out ]] || fail "$what: wrote to standard output: $(cat "$work/out")"
  [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$what: expected one line, got: $(cat "$work/err")"
  grep -qF "no display could be opened" "$work/err" || fail "$what: $(cat "$work/err")"
  grep -qF "$expected" "$work/err" || fail "$what: the line does not say '$expected': $(cat "$work/err")"
  grep -qF "WAYLAND_DISPLAY is not set" "$work/err" || fail "$what: WAYLAND_DISPLAY not named: $(cat "$work/err")"
  cmp -s "$folder/UNITORA.INI" "$work/stored" || fail "$what: the settings file changed"
  [[ $(ls -A "$folder") == UNITORA.INI ]] || fail "$what: left files behind: $(ls -A "$folder")"
done <<'EOF'
no-server :65001 DISPLAY is ":65001"
no-variables - DISPLAY is not set
EOF

# Asked for the offscreen platform, by variable or by option, it runs with no
# display: it is up once it listens for quit signals, and SIGTERM then ends
# it the normal way, saving.
for how in variable option; do
  if [[ $how == variable ]]; then
    "${run[@]}" QT_QPA_PLATFORM=offscreen "$program" >"$work/out" 2>"$work/err" &
  else
    "${run[@]}" "$program" -platform offscreen >"$work/out" 2>"$work/err" &
  fi
  app_pid=$!
  for _ in $(seq 200); do
    [[ $(find "/proc/$app_pid/fd" -lname 'socket:*' 2>/dev/null | wc -l) -ge 2 ]] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -TERM "$app_pid" 2>/dev/null || true
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [[ $status -eq 0 ]] || fail "offscreen by $how: exit code $status; $(head -n3 "$work/err")"
  grep -qx 'ValueIn=12' "$folder/UNITORA.INI" || fail "offscreen by $how: the settings were not saved"
  [[ $(grep -c '=' "$folder/UNITORA.INI") -eq 45 ]] || fail "offscreen by $how: not all keys written"
done
echo "PASS"
