#!/bin/sh
# Checks that every include of the program's own headers points down the
# layers, never up or sideways, that the core folders use no Qt, and that the
# Qt programs among the tools use Qt Core and Qt D-Bus only.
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
src/ui/category_page   catalogue/ conversion/ settings/ ui/category_page.h ui/conv_layout.h ui/page_widgets.h
src/ui/conv_layout     ui/conv_layout.h
src/ui/page_widgets    ui/page_widgets.h
src/ui/tab_set         ui/tab_set.h
src/ui/ui_services.h   ui/help/help_command.h
src/ui/window_frame    settings/frame_fit.h ui/window_frame.h
src/ui                 catalogue/ conversion/ settings/ ui/ version.h
src/main.cpp           ui/app/
tools/help-reference   catalogue/ conversion/
tools/unitora-convert  catalogue/ conversion/ unitora-convert/ version.h
tools/unitora-search-provider  catalogue/ conversion/ unitora-search-provider/ version.h
'
# Folders and files that build without Qt; a Qt program among the tools is
# left out of its folder's check, all but the files named here.
core='src/catalogue src/conversion src/settings tools
      tools/unitora-search-provider/answers.h tools/unitora-search-provider/answers.cpp'
qt_programs='tools/unitora-search-provider'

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
qt_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q'
in_qt_program() {
    for program in $qt_programs; do
        case $1 in "$program"/*) return 0 ;; esac
    done
    return 1
}
for folder in $core; do
    for file in $(find "$folder" -name '*.h' -o -name '*.cpp' | sort); do
        [ "$file" != "$folder" ] && in_qt_program "$file" && continue
        if grep -l "$qt_include" "$file"; then
            echo "^ Qt included in $file, which must build without it"
            failures=$((failures + 1))
        fi
    done
done
# A Qt program without a display: every Qt header it includes is one of Qt
# Core's or Qt D-Bus's, as the installed headers show.
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
if [ -z "$qt_headers" ] || [ ! -d "$qt_headers/QtCore" ]; then
    echo "Qt's headers not found (qtpaths6), so the Qt programs' includes are unchecked"
    failures=$((failures + 1))
fi
for file in $(find $qt_programs -name '*.h' -o -name '*.cpp' | sort); do
    for header in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(Q[^>]*\)>.*/\1/p' "$file"); do
        case $header in
        QtCore/* | QtDBus/*) continue ;;
        */*) ;;
        *) [ -e "$qt_headers/QtCore/$header" ] || [ -e "$qt_headers/QtDBus/$header" ] && continue ;;
        esac
        echo "$file: includes <$header>, which is neither Qt Core's nor Qt D-Bus's"
        failures=$((failures + 1))
    done
done
if [ $failures -ne 0 ]; then
    echo "$failures include(s) against the layers"
    exit 1
fi
echo "includes follow the layers"
