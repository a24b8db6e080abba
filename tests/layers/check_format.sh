#!/bin/sh
# Checks that every C++ file is laid out as .clang-format says. Layout
# differs between clang-format releases, so only the release the style was
# written for (14, Debian 12's) is asked; without it the check is skipped.
#   usage: check_format.sh SOURCE_ROOT
set -eu
root=${1:?usage: check_format.sh SOURCE_ROOT}
cd "$root"
tool=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$tool" ] || ! "$tool" --version | grep -q 'version 14\.'; then
    echo "clang-format 14 not found; layout not checked"
    exit 77
fi
files=$(find src tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort)
[ -n "$files" ] || { echo "no sources under $root"; exit 1; }
# shellcheck disable=SC2086
if ! "$tool" --style=file --dry-run -Werror $files; then
    echo "reformat with: clang-format -i --style=file <file>"
    exit 1
fi
echo "layout as .clang-format says"
