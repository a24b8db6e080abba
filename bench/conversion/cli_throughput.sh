#!/bin/sh
# Lines per second of `unitora-convert --batch` beside GNU units converting
# the same mix of values, measured in the same run on one core.
#
#   bench/conversion/cli_throughput.sh [BUILD_DIR] [LINES] [UNITS_LINES] [MIX]
#
# BUILD_DIR defaults to ./build; LINES (default 2000000) go to
# unitora-convert, UNITS_LINES (default 100000) to units, which is far slower.
# MIX is "everyday" (default: values as people type them) or "extreme":
# every value carries an exponent spread over the whole range of each tool
# (about 1e-4900 to 1e4900 for unitora-convert, whose numbers are extended;
# 1e-300 to 1e300 for units, whose numbers are doubles).
set -eu

build=${1:-build}
lines=${2:-2000000}
units_lines=${3:-100000}
mix=${4:-everyday}
case $mix in everyday|extreme) ;; *) echo "MIX is everyday or extreme" >&2; exit 2 ;; esac
bin=$build/tools/unitora-convert/unitora-convert
[ -x "$bin" ] || { echo "no $bin; build the unitora-convert target first" >&2; exit 2; }
command -v units >/dev/null || { echo "GNU units is not installed (apt-get install units)" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

pin=""
command -v taskset >/dev/null && pin="taskset -c 0"

# The same eight conversions for both tools: category, in, out for one, the
# unit expressions for the other; and typed values.
gen() {  # $1: lines, $2: "unitora" or "units"
    awk -v n="$1" -v tool="$2" -v mix="$mix" 'BEGIN {
        split("0 0 1|0 7 0|5 2 0|10 1 0|2 7 5|4 0 3|9 6 0|7 3 1", u, "|");
        split("km m|mile km|lb kg|tempF tempC|gallon liter|km/hr m/s|psi kPa|kWh J", g, "|");
        split("1 5 12 100 2.5 0.5 3.14159 98.6 40 1000 0.001 72 1609.344 1e6 2.5e-3 123456.789", v, " ");
        for (i = 0; i < n; i++) {
            k = i % 8 + 1; x = v[(i * 7) % 16 + 1];
            if (mix == "extreme") {
                span = tool == "unitora" ? 4900 : 300;
                m = v[(i * 7) % 16 + 1]; sub(/e.*/, "", m);
                x = m "e" ((i * 7919) % (2 * span + 1) - span);
                if (k == 4) x = v[(i * 7) % 16 + 1];  # temperatures stay everyday
            }
            if (tool == "unitora") {
                split(u[k], f, " ");
                printf "%s\t%s\t%s\t%s\n", f[1], f[2], f[3], x;
            } else {
                split(g[k], f, " ");
                if (f[1] == "tempF") printf "tempF(%s)\ntempC\n", x;
                else printf "%s %s\n%s\n", x, f[1], f[2];
            }
        }
    }'
}

gen "$lines" unitora > "$tmp/unitora.in"
gen "$units_lines" units > "$tmp/units.in"

now() { date +%s.%N; }
rate() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%.0f", n / (b - a) }'; }

# Wall time, and CPU time (user + system) where /usr/bin/time is present:
# on a loaded machine the CPU time is the steadier figure.
timer=""
[ -x /usr/bin/time ] && timer="/usr/bin/time -f %U+%S -o $tmp/cpu"
cpu_rate() {  # $1: lines
    [ -n "$timer" ] || { echo "-"; return; }
    awk -v n="$1" -F+ '{ printf "%.0f", n / ($1 + $2 + 0.005) }' "$tmp/cpu"
}

start=$(now)
$timer $pin "$bin" --batch --decimal-mark . < "$tmp/unitora.in" > "$tmp/unitora.out"
end=$(now)
out_lines=$(wc -l < "$tmp/unitora.out")
[ "$out_lines" -eq "$lines" ] || { echo "unitora-convert wrote $out_lines lines for $lines" >&2; exit 1; }
if grep -q -m1 -e '^error' -e '^invalid' "$tmp/unitora.out"; then echo "unitora-convert rejected a line of the mix" >&2; exit 1; fi
unitora_rate=$(rate "$lines" "$start" "$end")
unitora_cpu=$(cpu_rate "$lines")

start=$(now)
$timer $pin units -t < "$tmp/units.in" > "$tmp/units.out" 2>&1
end=$(now)
units_rate=$(rate "$units_lines" "$start" "$end")
units_cpu=$(cpu_rate "$units_lines")

echo "mix: $mix"
echo "unitora-convert --batch: $lines lines, $unitora_rate lines/s (by CPU time: $unitora_cpu)"
echo "GNU units -t:            $units_lines conversions, $units_rate conversions/s (by CPU time: $units_cpu)"
awk -v a="$unitora_rate" -v b="$units_rate" 'BEGIN { printf "ratio: %.1fx\n", a / b }'
