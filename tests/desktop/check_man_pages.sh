#!/bin/sh
# check_man_pages.sh PAGE...: every page must give lexgrog its name line and
# format without a single warning from man/groff.
if ! command -v lexgrog >/dev/null 2>&1 && ! command -v man >/dev/null 2>&1; then
  echo "neither lexgrog nor man is installed; skipping"
  exit 77
fi
status=0
for page in "$@"; do
  if command -v lexgrog >/dev/null 2>&1; then
    if ! lexgrog "$page"; then
      echo "FAIL: lexgrog finds no NAME line in $page"
      status=1
    fi
  fi
  if command -v man >/dev/null 2>&1; then
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      echo "FAIL: man warns about $page:"
      echo "$warnings"
      status=1
    fi
    if ! MANWIDTH=80 LC_ALL=C.UTF-8 man -E UTF-8 -l "$page" 2>/dev/null | grep -q '^NAME'; then
      echo "FAIL: $page formats without a NAME section"
      status=1
    fi
  fi
done
exit $status
