#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the normal build and its CTest suite, then the Debian package built
#      from it and checked by lintian (scripts/package.sh);
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (LeakSanitizer on for the non-GUI tests);
#   3. each libFuzzer target for a bounded time from its seed corpus.
# UNITORA_QUICK=1 runs step 1 only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
jobs=$(nproc)
fuzz_seconds=${UNITORA_FUZZ_SECONDS:-30}

step() { printf '\n=== %s ===\n' "$*"; }

step "build"
build=${UNITORA_BUILD_DIR:-$root/build}
cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

step "tests"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600

step "Debian package"
bash "$root/scripts/package.sh" "$build"

if [[ ${UNITORA_QUICK:-0} == 1 ]]; then exit 0; fi

step "sanitizer build"
asan=$root/build-asan
cmake -G Ninja -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DUNITORA_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$jobs"

step "tests under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer"
supp="$root/tests/sanitizers.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" LSAN_OPTIONS="suppressions=$supp" \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" --timeout 900 -LE gui
# Qt's plugin loader and fontconfig keep caches alive until exit; leaks are
# checked on the non-GUI tests, everything else still runs under ASan/UBSan.
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" --timeout 900 -L gui

step "fuzzing (${fuzz_seconds}s per target)"
fuzz=$root/build-fuzz
CXX=clang++ cmake -G Ninja -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DUNITORA_FUZZ=ON -DUNITORA_BUILD_UI=OFF -DUNITORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$fuzz" -j "$jobs"
shopt -s nullglob
for target in "$fuzz"/fuzz/*/fuzz_*; do
  [[ -x $target && -f $target ]] || continue
  name=${target##*/fuzz_}
  seeds="$root/fuzz/corpus/$name"
  work=$(mktemp -d)
  [[ -d $seeds ]] && cp -r "$seeds"/. "$work"/
  echo "--- fuzz_$name"
  "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done
echo "fuzzing: no crash"
