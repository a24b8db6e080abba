#!/usr/bin/env bash
# search_provider_bus.sh BUILD-DIR FAKE-KLIPPER UNITORA-CONVERT
#
# The search provider as KRunner and GNOME Shell meet it. The build is
# installed into a scratch prefix; a private session bus whose only service
# folder is that prefix's starts the provider on the first call, and gdbus
# calls both interfaces with the names and paths the installed launcher files
# give. Every number shown is checked against unitora-convert.
#
# In the staged prefix the window is a stand-in that records its command
# line; the clipboard is a fake Klipper on the private bus, then stand-in
# clipboard tools on PATH (which of them runs under which display, and the
# fallback when one fails).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session_bus.sh"

if [[ ${1:-} != inside ]]; then
  build=$1
  for tool in dbus-run-session dbus-daemon gdbus cmake; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed; skipping"; exit 77; }
  done
  export fake_klipper=$2 convert=$3
  export work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export prefix=$work/usr
  stage_install "$build" "$prefix" search desktop || exit 1

  # The window, as the stand-in that records how it was started.
  mkdir -p "$prefix/bin" "$work/bin"
  cat >"$prefix/bin/unitora" <<STANDIN
#!/bin/sh
printf '%s\n' "\$@" >"$work/window.tmp" && mv "$work/window.tmp" "$work/window"
STANDIN
  cat >"$work/bin/xclip" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >"$work/xclip.args"
cat >"$work/xclip.tmp" && mv "$work/xclip.tmp" "$work/xclip"
STANDIN
  chmod +x "$prefix/bin/unitora" "$work/bin/xclip"

  session_bus_config "$work/session.conf" "$work" "$prefix/share/dbus-1/services"
  # The bus hands its own environment to what it starts: an X display for the
  # clipboard fallback, the stand-in xclip first on PATH, a locale whose
  # decimal mark is the point.
  unset WAYLAND_DISPLAY LANG LANGUAGE LC_NUMERIC
  status=0
  PATH=$work/bin:$PATH DISPLAY=:99 LC_ALL=C.UTF-8 \
    dbus-run-session --config-file="$work/session.conf" -- bash "$0" inside point || status=1

  # A locale whose decimal mark is the comma, compiled into the scratch folder.
  mkdir -p "$work/locale"
  printf 'LC_NUMERIC\ndecimal_point "<U002C>"\nthousands_sep ""\ngrouping -1\nEND LC_NUMERIC\n' >"$work/comma.src"
  localedef -c -i "$work/comma.src" -f UTF-8 "$work/locale/xx_XX.UTF-8" >/dev/null 2>&1
  if [[ -f $work/locale/xx_XX.UTF-8/LC_NUMERIC ]]; then
    LOCPATH=$work/locale LC_ALL= LC_NUMERIC=xx_XX.UTF-8 \
      dbus-run-session --config-file="$work/session.conf" -- bash "$0" inside comma || status=1
  else
    echo "note: localedef cannot build a locale here; the comma locale is not checked"
  fi
  exit $status
fi

# ---------------------------------------------------------------------------
# Inside the private session bus.
mode=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() { [[ $2 == "$3" ]] || fail "$1: expected [$3], got [$2]"; }

installed_provider "$prefix"
expect "KRunner and GNOME Shell name one service" "$(launcher_key "$provider_runner" X-Plasma-DBusRunner-Service)" "$name"
expect "the provider's desktop entry is installed" \
  "$(ls "$prefix/share/applications/$(launcher_key "$provider_ini" DesktopId)" 2>/dev/null)" \
  "$prefix/share/applications/$(launcher_key "$provider_ini" DesktopId)"
grep -q '^NoDisplay=true' "$prefix/share/applications/$(launcher_key "$provider_ini" DesktopId)" \
  && fail "the desktop entry the Shell needs is hidden"

krunner() { gdbus call --session --dest "$name" --object-path "$krunner_path" --method "org.kde.krunner1.$1" "${@:2}"; }
gnome() { gdbus call --session --dest "$name" --object-path "$gnome_path" --method "org.gnome.Shell.SearchProvider2.$1" "${@:2}"; }
bus() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method "org.freedesktop.DBus.$1" "${@:2}"; }
owner_pid() { name_owner_pid "$name"; }

# The results of a Match reply, one a line: ID<TAB>TEXT<TAB>ICON<TAB>TYPE<TAB>RELEVANCE<TAB>SUBTEXT.
matches() {
  krunner Match "$1" | grep -o "('[^']*', '[^']*', '[^']*', [0-9]*, [0-9.e-]*, {[^}]*})" |
    sed -E "s/^\('([^']*)', '([^']*)', '([^']*)', ([0-9]*), ([0-9.e-]*), \{.*'subtext': <'([^']*)'>.*\}\)$/\1\t\2\t\3\t\4\t\5\t\6/"
}
# The number unitora-convert gives for the reading an id names.
mark=.
[[ $mode == comma ]] && mark=,
expected_number() {
  local category unit_in unit_out value
  IFS=';' read -r category unit_in unit_out value _ <<<"$1"
  "$convert" --decimal-mark "$mark" --category "$category" -- "$value" "$unit_in" "$unit_out"
}
# Waits for a stand-in to write its record, which it does when it runs.
record() {
  local file=$work/$1
  for ((i = 0; i < 100; ++i)); do
    [[ -f $file ]] && { cat "$file"; rm -f "$file"; return; }
    sleep 0.1
  done
  echo "(nothing)"
}
no_results='(@a(sssida{sv}) [],)'
# The provider outlives a bus that goes away until its idle time is up, and
# would hold the test's output open that long: it is ended by its id.
end_provider() {
  local pid
  pid=$(owner_pid)
  [[ -n $pid ]] && kill "$pid"
}
trap end_provider EXIT

if [[ $mode == comma ]]; then
  # Results and values in the locale's mark; the point is read as well.
  for query in "5,5 km in mi" "5.5 km in mi"; do
    IFS=$'\t' read -r id text _ <<<"$(matches "$query" | head -n 1)"
    expect "Match \"$query\" in a comma locale" "$text" "$(expected_number "$id") mi"
  done
  id=$(gnome GetInitialResultSet "['5,5','km','in','mi']" | grep -o "'[^']*'" | head -n 1 | tr -d "'")
  gnome GetResultMetas "['$id']" | grep -qF "'clipboardText': <'$(expected_number "$id")'>" \
    || fail "the copied number does not carry the locale's mark"
  ((failures == 0)) && echo "comma locale: all checks passed"
  exit $((failures != 0))
fi

# --- activation from the staged install's service file
[[ -z $(owner_pid) ]] || fail "the provider runs before anyone asked"
IFS=$'\t' read -r id text icon type relevance subtext <<<"$(matches "5 km in mi" | head -n 1)"
pid=$(owner_pid)
[[ -n $pid ]] || fail "the first Match did not start the provider"
expect "the bus started the staged program" "$(readlink "/proc/$pid/exe")" \
  "$(readlink -f "$prefix"/libexec/unitora-search-provider)"

# --- KRunner: the exact reading first, with its unit, icon and the query
number=$(expected_number "$id")
expect "Match text" "$text" "$number mi"
expect "Match icon" "$icon" "unitora"
expect "Match type of an exact reading" "$type" "100"
expect "Match relevance of an exact reading" "$relevance" "1.0"
expect "Match subtext" "$subtext" "5 km in mi"
for query in "5 km to miles" "5km mi" "5 km > mi" "5 kilometres in miles"; do
  IFS=$'\t' read -r other_id other_text _ <<<"$(matches "$query" | head -n 1)"
  expect "Match \"$query\"" "$other_text" "$number mi"
done
# A value with one unit: a few suggestions, each the right number, below
# what an exact reading would rank.
suggestions=$(matches "5 km")
count=$(grep -c . <<<"$suggestions")
((count >= 1 && count <= 5)) || fail "\"5 km\" gave $count suggestions"
previous=2
while IFS=$'\t' read -r sid stext _ stype srelevance _; do
  expect "suggestion $sid" "${stext% *}" "$(expected_number "$sid")"
  ((stype < 100)) || fail "suggestion $sid ranks as an exact reading"
  awk -v r="$srelevance" -v p="$previous" 'BEGIN { exit !(r < 1 && r <= p) }' \
    || fail "suggestion $sid: relevance $srelevance out of order"
  previous=$srelevance
done <<<"$suggestions"
expect "Actions" "$(krunner Actions)" \
  "([('copy-number', 'Copy the number', 'edit-copy'), ('copy-with-unit', 'Copy the number with its unit', 'measure')],)"

# Run: the default action opens the window on the reading; the actions copy.
krunner Run "$id" "" >/dev/null
expect "Run opens the window" "$(record window)" "--query=5 km in mi"
"$fake_klipper" "$work/klipper" &
klipper=$!
for ((i = 0; i < 100; ++i)); do
  bus NameHasOwner org.kde.klipper 2>/dev/null | grep -q true && break
  sleep 0.1
done
krunner Run "$id" copy-number >/dev/null
expect "copy the number, through Klipper" "$(record klipper)" "$number"
krunner Run "$id" copy-with-unit >/dev/null
expect "copy the number with its unit, through Klipper" "$(record klipper)" "$number mi"
kill "$klipper"
wait "$klipper" 2>/dev/null
krunner Run "$id" copy-with-unit >/dev/null
expect "copy without Klipper, through xclip" "$(record xclip)" "$number mi"
expect "xclip's clipboard" "$(cat "$work/xclip.args")" "-selection clipboard"
krunner Teardown >/dev/null || fail "Teardown"

# --- GNOME Shell
ids=$(gnome GetInitialResultSet "['5','km','in','mi']")
gid=$(grep -o "'[^']*'" <<<"$ids" | head -n 1 | tr -d "'")
expect "GetInitialResultSet's first result" "$gid" "$id"
metas=$(gnome GetResultMetas "['$gid']")
for field in "'name': <'$number mi'>" "'description': <'5 km in mi'>" "'clipboardText': <'$number'>" \
  "'icon': <('themed', <['unitora']>)>" "'id': <'$gid'>"; do
  grep -qF "$field" <<<"$metas" || fail "GetResultMetas lacks $field: $metas"
done
sub=$(gnome GetSubsearchResultSet "['$gid']" "['5','km','in','ft']" | grep -o "'[^']*'" | head -n 1 | tr -d "'")
grep -qF "'name': <'$(expected_number "$sub") ft'>" <<<"$(gnome GetResultMetas "['$sub']")" \
  || fail "GetSubsearchResultSet does not answer the narrowed query"
gnome ActivateResult "$gid" "['5','km','in','mi']" 0 >/dev/null
expect "ActivateResult opens the window" "$(record window)" "--query=5 km in mi"
gnome LaunchSearch "['12','in','in','cm']" 0 >/dev/null
expect "LaunchSearch opens the window on the query" "$(record window)" "--query=12 in in cm"

# --- what cannot be read gives nothing, and the provider lives on
long=$(printf '5%.0s' {1..10000})
terms=$(printf "'1', 'km', %.0s" {1..250})
terms="[${terms%, }]"
many=$(printf '1 km %.0s' {1..250})
for query in "" "$long" "   " $'\t \t' "5,5 km in mi" "km in mi" "5 parsecs of joy" "$many"; do
  expect "Match of ${#query} characters [${query:0:20}]" "$(krunner Match "$query")" "$no_results"
done
expect "GetInitialResultSet of 500 terms" "$(gnome GetInitialResultSet "$terms")" "(@as [],)"
expect "GetInitialResultSet of no terms" "$(gnome GetInitialResultSet "@as []")" "(@as [],)"
# No D-Bus client sends malformed UTF-8, and the bus would refuse it: the call
# fails before it leaves, and the provider is not disturbed.
krunner Match $'5 \xff km in mi' >/dev/null 2>&1 && fail "malformed UTF-8 was sent"
forged="['', 'x', '0;0;7', '0;0;7;5;q;', '99;0;0;1;x;', '0;99;0;1;x;', '0;0;7;abc;x;', '0;0;7;1e99999;x;', '0;0;-1;5;x;']"
expect "GetResultMetas of forged ids" "$(gnome GetResultMetas "$forged")" "(@aa{sv} [],)"
for forged_id in "" "0;0;7" "99;0;0;1;x;" "0;0;7;abc;x;"; do
  krunner Run "$forged_id" "" >/dev/null || fail "Run of a forged id"
  krunner Run "$forged_id" copy-number >/dev/null || fail "Run of a forged id"
done
[[ -f $work/window || -f $work/xclip ]] && fail "a forged id started the window or copied"
expect "the same process answered throughout" "$(owner_pid)" "$pid"
IFS=$'\t' read -r _ text _ <<<"$(matches "5 km in mi" | head -n 1)"
expect "Match after the bad input" "$text" "$number mi"

# --- the idle exit releases the name; the next call starts a new process
"$prefix"/libexec/unitora-search-provider --help | grep -q -- --idle-timeout || fail "--idle-timeout is not documented"
kill "$pid"
for ((i = 0; i < 100; ++i)); do [[ -z $(owner_pid) ]] && break; sleep 0.1; done
"$prefix"/libexec/unitora-search-provider --idle-timeout 1 &
short=$!
for ((i = 0; i < 100; ++i)); do [[ $(owner_pid) == "$short" ]] && break; sleep 0.1; done
expect "the provider started by hand owns the name" "$(owner_pid)" "$short"
krunner Match "5 km in mi" >/dev/null
for ((i = 0; i < 300; ++i)); do kill -0 "$short" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$short" 2>/dev/null; then
  fail "the provider did not exit when idle"
  kill "$short"
fi
wait "$short"
expect "exit status after the idle time" "$?" "0"
IFS=$'\t' read -r _ text _ <<<"$(matches "5 km in mi" | head -n 1)"
expect "Match after the idle exit" "$text" "$number mi"
[[ -n $(owner_pid) && $(owner_pid) != "$short" ]] || fail "the bus did not start the provider again"

# --- the clipboard without Klipper: which tools the display decides, and the
# fallback when one fails. Each row runs a provider started by hand with its
# own display variables and stand-in tools first on PATH; each stand-in adds
# its name to a list, keeps what it read and exits with the status given.
#   display variables          stand-ins (name:status)      the tools run, in order
clipboard_rows=(
  "DISPLAY=:99                 xclip:0 wl-copy:0 xsel:0     xclip"
  "DISPLAY=:99                 xclip:1 xsel:0               xclip xsel"
  "WAYLAND_DISPLAY=wayland-9   wl-copy:0 xclip:0 xsel:0     wl-copy"
  "WAYLAND_DISPLAY=wayland-9   wl-copy:1 xclip:0            wl-copy"
)
end_provider
for ((i = 0; i < 100; ++i)); do [[ -z $(owner_pid) ]] && break; sleep 0.1; done
for row in "${clipboard_rows[@]}"; do
  read -r display rest <<<"$row"
  tools=$(grep -o '[a-z-]*:[0-9]' <<<"$rest" | tr '\n' ' ')
  expected=$(sed 's/.*:[0-9] *//' <<<"$rest")
  bin=$work/tools-$RANDOM
  mkdir -p "$bin"
  for tool in $tools; do
    printf '#!/bin/sh\nprintf "%%s " %s >>"%s/ran"\ncat >"%s/copied"\nexit %s\n' \
      "${tool%:*}" "$work" "$work" "${tool#*:}" >"$bin/${tool%:*}"
    chmod +x "$bin/${tool%:*}"
  done
  rm -f "$work/copied" "$work/ran"
  env -u DISPLAY -u WAYLAND_DISPLAY "$display" PATH="$bin:$PATH" \
    "$prefix"/libexec/unitora-search-provider --idle-timeout 0 &
  by_hand=$!
  for ((i = 0; i < 100; ++i)); do [[ $(owner_pid) == "$by_hand" ]] && break; sleep 0.1; done
  krunner Run "$id" copy-number >/dev/null
  # The tools run after the call has returned: the list is read once it
  # holds what is expected, or after five seconds, and again a moment later
  # in case a tool that should not run comes after.
  for ((i = 0; i < 50; ++i)); do [[ $(cat "$work/ran" 2>/dev/null) == "$expected " ]] && break; sleep 0.1; done
  sleep 0.3
  ran=$(cat "$work/ran" 2>/dev/null)
  expect "[$display $tools] the clipboard tools run" "${ran% }" "$expected"
  expect "[$display $tools] what the last of them read" "$(cat "$work/copied" 2>/dev/null)" "$number"
  kill "$by_hand"
  wait "$by_hand" 2>/dev/null
done

((failures == 0)) && echo "point locale: all checks passed"
exit $((failures != 0))
