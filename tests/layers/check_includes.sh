#!/bin/sh
# Checks that every include of the program's own headers points down the
# layers, never up or sideways, and that the core folders use no Qt.
#   usage: check_includes.sh SOURCE_ROOT
# Each rule names a folder (or file), then the include prefixes its files may
# use. A file takes the most specific rule that matches its path.
set -eu
root=${1:?usage: check_includes.sh SOURCE_ROOT}
cd "$root"

rules='
src/catalogue          catalogue/
src/conversion         catalogue/ conversion/
src/settings           catalogue/ settings/
src/ui/help            ui/help/
src/ui/about           ui/about/ version.h
src/ui/conv_layout     ui/conv_layout.h
src/ui/page_widgets    ui/page_widgets.h
src/ui/tab_set         ui/tab_set.h
src/ui/ui_services.h   ui/help/help_command.h
src/ui                 catalogue/ conversion/ settings/ ui/ version.h
src/main.cpp           ui/app/
tools/help-reference   catalogue/ conversion/
tools/unitora-convert  catalogue/ conversion/ unitora-convert/ version.h
'
core='src/catalogue src/conversion src/settings tools'

allowed() { # file -> allowed prefixes of the longest matching rule
    echo "$rules" | awk -v f="$1" '
        NF && (index(f, $1 "/") == 1 || index(f, $1 ".") == 1 || f == $1) && length($1) > best {
            best = length($1); line = $0 }
        END { n = split(line, w, " "); for (i = 2; i <= n; i++) print w[i] }'
}

files=$(find src tools -name '*.h' -o -name '*.cpp' | sort)
[ -n "$files" ] || { echo "no sources under $root"; exit 1; }
failures=0
for file in $files; do
    prefixes=$(allowed "$file")
    if [ -z "$prefixes" ]; then
        echo "$file: no layer rule covers this file"; failures=$((failures + 1)); continue
    fi
    for header in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file"); do
        ok=no
        for prefix in $prefixes; do
            case $header in "$prefix"*) ok=yes ;; esac
        done
        case $header in *.moc) ok=yes ;; esac
        if [ $ok = no ]; then
            echo "$file: includes \"$header\", which its layer may not use"
            failures=$((failures + 1))
        fi
    done
done
for folder in $core; do
    if grep -rln '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$folder"; then
        echo "^ Qt included in $folder, which must build without it"
        failures=$((failures + 1))
    fi
done
if [ $failures -ne 0 ]; then
    echo "$failures include(s) against the layers"
    exit 1
fi
echo "includes follow the layers"
