#!/bin/sh
# run_if_present.sh TOOL ARGS...: runs TOOL, or reports a skip (77) when the
# system does not have it.
tool=$1
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "$tool is not installed; skipping"
  exit 77
fi
exec "$@"
