#!/usr/bin/env bash
# real-launchers.sh [BUILD-DIR] [SCREENSHOT-DIR]
#
# Unitora in the real launchers, headless, with screenshots to look at. Not
# part of the suite: it installs KRunner (plasma-workspace, qdbus-qt5) and
# GNOME Shell (gnome-shell, mutter, python3-dbusmock), a few hundred
# packages, as root or through sudo.
#
# The build (default: build/) is installed into a scratch prefix, from which
# the private session buses start the search provider and the launchers read
# their files. Then, each with a home of its own:
#   KRunner under Xvfb, given each query over D-Bus as its shortcut does
#   (org.kde.krunner.App.query); Enter then runs the first match, which opens
#   the window on the query, and a second query goes to that same window.
#   gnome-shell --headless --wayland --virtual-monitor 1280x800, on a private
#   system bus where python3-dbusmock's logind mock stands in for
#   systemd-logind; the overview's search entry gets each query, and the
#   first result is activated: the Shell copies its text and the window
#   opens on it; a second query's result then goes to that same window.
# Each locale of UNITORA_LAUNCHERS_LOCALES (default: C.UTF-8 en_US.UTF-8)
# is a round of its own: GNOME Calculator, a neighbour in GNOME's results,
# answers nothing in C.UTF-8. A locale the system lacks is compiled into the
# scratch folder. Screenshots go to SCREENSHOT-DIR/LOCALE (default:
# build/launchers), what the launchers showed to SCREENSHOT-DIR/report.txt. Everything started here (buses,
# launchers, the daemons they start) carries a marker in its environment and
# is ended by its process id when the script ends. UNITORA_LAUNCHERS=krunner
# or =gnome drives one launcher alone.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
shots=$(realpath -m "${2:-$build/launchers}")
queries=("5 km in mi" "100 °F in °C" "5 km")

# --- the launchers ------------------------------------------------------------
packages=(plasma-workspace qdbus-qt5 gnome-shell mutter python3-dbusmock dconf-service
  dbus-daemon libglib2.0-bin xvfb xdotool xclip imagemagick)
source "$root/scripts/install_missing.sh"
install_missing "${packages[@]}" || { echo "could not install the launchers"; exit 1; }

# --- what this script starts, and its end ---------------------------------------
work=$(mktemp -d)
mkdir -p "$shots"
source "$root/scripts/started_processes.sh"
mark_started UNITORA_LAUNCHERS_RUN

# The launchers' own logs are kept beside the screenshots.
trap 'end_started; cp "$work"/*.log "$shots"/ 2>/dev/null; rm -rf "$work"' EXIT

report=$shots/report.txt
: >"$report"
say() { echo "$*" | tee -a "$report"; }

# --- Unitora, installed into a scratch prefix -------------------------------------
stage=$work/usr
cmake --install "$build" --prefix "$stage" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
export XDG_DATA_DIRS=$stage/share:/usr/local/share:/usr/share
export PATH=$stage/bin:$PATH
unset WAYLAND_DISPLAY DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
provider=$(sed -n 's/^BusName=//p' "$stage"/share/gnome-shell/search-providers/*.ini 2>/dev/null | head -n1)
[[ -n $provider ]] || { echo "the build installs no search provider"; exit 1; }

source "$root/tests/support/private_xvfb.sh"
source "$root/tests/support/session_bus.sh"

# A home, runtime folder and settings of its own for one launcher.
fresh_home() {
  local home=$work/$1
  mkdir -p "$home/home" "$home/run"
  chmod 700 "$home/run"
  export HOME=$home/home XDG_RUNTIME_DIR=$home/run
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
}

# wait_for SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 5))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

has_owner() { [[ -n $(name_owner_pid "$1") ]]; }

# --- KRunner ---------------------------------------------------------------------
krunner_part() {
  fresh_home krunner
  start_private_xvfb "$work/krunner" 1280x800 || return 1
  start_private_bus "$work/krunner" || return 1
  krunner >"$work/krunner.log" 2>&1 &
  wait_for 60 qdbus org.kde.krunner /App || { say "KRunner did not come up"; return 1; }
  say "KRunner $(krunner --version 2>/dev/null | awk '{print $2}')"

  local n=0 query
  for query in "${queries[@]}"; do
    n=$((n + 1))
    qdbus org.kde.krunner /App org.kde.krunner.App.query "$query" >/dev/null
    # The first query starts the provider through the bus; the matches come
    # once it has answered.
    wait_for 20 has_owner "$provider" || say "  the search provider was not started"
    sleep 3
    import -window root "$out/krunner-$n.png"
    say "  query '$query': $out/krunner-$n.png"
  done

  # Enter runs the first match: the window opens on the query.
  qdbus org.kde.krunner /App org.kde.krunner.App.query "${queries[0]}" >/dev/null
  sleep 3
  xdotool search --onlyvisible --class krunner windowfocus --sync %1 2>/dev/null
  xdotool key Return
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Unitora 32$' | head -n1)
  if [[ -z $window ]]; then
    say "  Enter on '${queries[0]}' opened no window"
    import -window root "$out/krunner-enter.png"
    return 1
  fi
  sleep 1
  import -window root "$out/krunner-opened.png"
  say "  Enter on '${queries[0]}' opened the window: $out/krunner-opened.png"
  say "    its result box: $(result_of "$window")"

  # A second query from the launcher goes to the window already open.
  qdbus org.kde.krunner /App org.kde.krunner.App.query "${queries[1]}" >/dev/null
  sleep 3
  xdotool search --onlyvisible --class krunner windowfocus --sync %1 2>/dev/null
  xdotool key Return
  sleep 3
  import -window root "$out/krunner-handed.png"
  say "  Enter on '${queries[1]}': $(xdotool search --onlyvisible --name '^Unitora 32$' | wc -l) window(s);" \
    "its result box: $(result_of "$window"): $out/krunner-handed.png"
}

# The result box of the window's current page, read through the clipboard:
# the window opens with the focus in the value box.
result_of() {
  xdotool windowfocus --sync "$1"
  xdotool key --delay 80 Tab Tab ctrl+c
  sleep 0.5
  xclip -o -selection clipboard 2>/dev/null
  xdotool key --delay 80 shift+Tab shift+Tab
}

# --- GNOME Shell --------------------------------------------------------------------
shell_eval() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1"
}

gnome_part() {
  fresh_home gnome
  # The system bus, with logind's stand-in on it.
  cat >"$work/gnome/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/gnome/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$work/gnome/system.conf" --fork --nopidfile --print-address=3 \
    3>"$work/gnome/system.address" || return 1
  export DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$work/gnome/system.address")
  /usr/bin/python3 -m dbusmock --system --template logind >"$work/logind.log" 2>&1 &
  start_private_bus "$work/gnome" || return 1

  # An extension of this run's own lets the script drive the Shell: it puts
  # the Shell in the mode where Eval works and keeps that mode's banner away.
  local extension=$XDG_DATA_HOME/gnome-shell/extensions/drive@unitora.invalid
  mkdir -p "$extension"
  echo '{"uuid": "drive@unitora.invalid", "name": "Drive", "description": "Drives the Shell for a test",
 "shell-version": ["43", "44", "45"]}' >"$extension/metadata.json"
  cat >"$extension/extension.js" <<'JS'
const Main = imports.ui.main;
function init() {}
function enable() {
    Main.messageTray.bannerBlocked = true;
    global.context.unsafe_mode = true;
}
function disable() {}
JS
  gsettings set org.gnome.shell enabled-extensions "['drive@unitora.invalid']"
  gsettings set org.gnome.shell welcome-dialog-last-shown-version "'999'"

  gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 >"$work/shell.log" 2>&1 &
  wait_for 90 shell_eval 1 || { say "GNOME Shell did not come up: $(tail -5 "$work/shell.log")"; return 1; }
  say "$(gnome-shell --version)"
  # What a GNOME session tells the session bus once the compositor is up, so
  # that the programs the bus starts (the search provider, and the window it
  # starts) reach the display.
  local socket
  socket=$(cd "$XDG_RUNTIME_DIR" && ls -1 wayland-* 2>/dev/null | grep -v '\.lock$' | head -n1)
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.UpdateActivationEnvironment \
    "{'WAYLAND_DISPLAY': '$socket', 'XDG_SESSION_TYPE': 'wayland'}" >/dev/null ||
    say "  the session bus did not take the display's name"
  # The Shell reads the providers' files after it has come up.
  providers_known() { shell_eval "$search_js._searchResults._providers.map(p => p.id).join(' ')" | grep -q Unitora; }
  wait_for 30 providers_known || say "  the Shell lists no Unitora provider"

  local n=0 query
  for query in "${queries[@]}"; do
    n=$((n + 1))
    search_for "$query"
    wait_for 20 has_owner "$provider" || say "  the search provider was not started"
    if ! wait_for 10 results_shown; then
      say "  no Unitora results for '$query' after 10 s: searching again"
      search_for "$query"
      wait_for 10 results_shown
    fi
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
      --method org.gnome.Shell.Screenshot.Screenshot false false "$out/gnome-$n.png" >/dev/null
    say "  query '$query': $out/gnome-$n.png"
    say "    texts shown: $(shell_eval "$labels_js")"
  done

  # Activating Unitora's first result (in English GNOME Calculator's answer
  # may come first): the Shell copies the text the provider gave.
  search_for "${queries[0]}"
  sleep 3
  activate_ours >/dev/null
  sleep 1
  shell_eval "imports.gi.St.Clipboard.get_default().get_text(imports.gi.St.ClipboardType.CLIPBOARD,
    (clipboard, text) => { global.unitoraCopied = text; }); 1" >/dev/null
  sleep 1
  say "  activating the first result of '${queries[0]}' copied: $(shell_eval 'global.unitoraCopied')"
  # ... and opened the window on it; a second query's result goes to it.
  if wait_for 30 window_shown; then
    say "    and opened the window: $(shell_eval "$windows_js")"
  else
    say "    but opened no window: $(shell_eval "$windows_js")"
  fi
  sleep 2
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$out/gnome-opened.png" >/dev/null
  say "    $out/gnome-opened.png"
  search_for "${queries[1]}"
  wait_for 10 results_shown || say "  no Unitora results for '${queries[1]}' after 10 s"
  activate_ours >/dev/null
  sleep 3
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$out/gnome-handed.png" >/dev/null
  say "  activating the first result of '${queries[1]}': windows $(shell_eval "$windows_js"): $out/gnome-handed.png"

  # A result activated while the window is minimised.
  local window_js="global.display.list_all_windows().find(w => w.get_title() == 'Unitora 32')"
  shell_eval "$window_js.minimize(); 1" >/dev/null
  sleep 1
  search_for "${queries[0]}"
  wait_for 10 results_shown
  activate_ours >/dev/null
  sleep 3
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$out/gnome-minimised.png" >/dev/null
  say "  activating '${queries[0]}' with the window minimised: minimised afterwards" \
    "$(shell_eval "$window_js.minimized"): $out/gnome-minimised.png"
}

# Activates the first of Unitora's results, as a click on it does.
activate_ours() {
  shell_eval "$search_js._searchResults._providers.find(p => p.id.includes('Unitora'))
    .display.getFirstResult().activate(); 1"
}

# The titles of the Shell's windows, as JSON; the window's title is "Unitora 32".
windows_js='global.display.list_all_windows().map(w => w.get_title())'
window_shown() { shell_eval "$windows_js" | grep -q 'Unitora 32'; }

# The overview's search, with `query` in its entry. The entry is emptied
# first, as a person clears it before a new search: GNOME Shell 43 loses the
# results of a query that replaces the whole text of another at once (its
# first result of the old query is gone when it unmarks it).
search_js='Main.overview._overview.controls._searchController'
search_for() {
  shell_eval "Main.overview.show(); Main.overview.searchEntry.set_text(''); 1" >/dev/null
  sleep 1
  shell_eval "Main.overview.searchEntry.set_text('$1'); 1" >/dev/null
  searched=$1
}

# Unitora's results for the query searched last (each shows the query under
# it), not those of the query before, which stay a moment.
results_shown() {
  local labels
  labels=$(shell_eval "$labels_js")
  grep -q '"Unitora"' <<<"$labels" && grep -qF "\"$searched\"" <<<"$labels"
}

# The visible labels of the overview's search results, as JSON.
labels_js='(() => {
  const St = imports.gi.St;
  const texts = [];
  const walk = actor => {
    if (!actor.visible) return;
    if (actor instanceof St.Label && actor.text) texts.push(actor.text);
    actor.get_children().forEach(walk);
  };
  walk(Main.overview._overview.controls._searchController._searchResults);
  return texts;
})()'

# use_locale NAME: sets the locale for what is started from now on, compiled
# into the scratch folder when the system lacks it.
use_locale() {
  local want=${1%%.*}
  unset LOCPATH
  if [[ $want != C ]] && ! locale -a 2>/dev/null | grep -qix "$want.utf-\?8"; then
    mkdir -p "$work/locale"
    localedef -i "$want" -f UTF-8 "$work/locale/$1" >/dev/null 2>&1 || return 1
    export LOCPATH=$work/locale
  fi
  # (bash itself cannot see a compiled locale, and would say so)
  { export LANG=$1 LC_ALL=$1; } 2>/dev/null
}

say "Unitora from $build, queries: ${queries[*]}"
for locale in ${UNITORA_LAUNCHERS_LOCALES:-C.UTF-8 en_US.UTF-8}; do
  if ! use_locale "$locale"; then
    say "== $locale: cannot be made here, skipped"
    continue
  fi
  say "== $locale"
  out=$shots/$locale
  mkdir -p "$out"
  for part in ${UNITORA_LAUNCHERS:-krunner gnome}; do
    ( "${part}_part" ) || say "$part: stopped early"
    end_started
    # The next round starts from a fresh home, bus and display.
    mkdir -p "$out/logs" && cp "$work"/*.log "$out/logs/" 2>/dev/null
    rm -rf "${work:?}/$part"
  done
done
echo "Screenshots and report in $shots"
