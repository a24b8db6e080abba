#!/bin/sh
# Runs fuzz_conversion for a bounded time from the stored seeds. New inputs
# go to a temporary folder, so the stored corpus changes only by hand.
#
#   fuzz/conversion/run.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR is a tree configured with CXX=clang++ -DUNITORA_FUZZ=ON
# (default ./build-fuzz); SECONDS defaults to 30. A finding is kept as
# BUILD_DIR/fuzz/conversion/crash-* and the script fails.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-fuzz}
seconds=${2:-30}
fuzzer=$build/fuzz/conversion/fuzz_conversion
[ -x "$fuzzer" ] || { echo "no $fuzzer; build the fuzz_conversion target first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
artifacts=$(cd "$build/fuzz/conversion" && pwd)/
"$fuzzer" -max_total_time="$seconds" -max_len=12000 -timeout=10 -rss_limit_mb=1024 \
    -artifact_prefix="$artifacts" -print_final_stats=1 \
    "$work" "$here/../corpus/conversion"
