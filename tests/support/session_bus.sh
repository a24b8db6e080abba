# Sourced by the search provider's bus test and its benchmark: a private
# session bus that starts services only from the folders given.
#
# session_bus_config FILE LISTEN-DIR SERVICE-DIR...: writes a configuration
# for `dbus-run-session --config-file=FILE`, its socket in LISTEN-DIR.
session_bus_config() {
  local file=$1 listen=$2 dir
  shift 2
  {
    echo '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
    echo ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">'
    echo '<busconfig>'
    echo '  <type>session</type>'
    echo "  <listen>unix:tmpdir=$listen</listen>"
    echo '  <auth>EXTERNAL</auth>'
    for dir in "$@"; do echo "  <servicedir>$dir</servicedir>"; done
    echo '  <policy context="default">'
    echo '    <allow send_destination="*" eavesdrop="true"/>'
    echo '    <allow eavesdrop="true"/>'
    echo '    <allow own="*"/>'
    echo '  </policy>'
    echo '</busconfig>'
  } >"$file"
}

# name_owner_pid NAME: the process id of NAME's owner on the session bus,
# nothing when nobody owns it.
name_owner_pid() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null |
    sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}
