#!/usr/bin/env bash
# Prints, from each build's own Ninja log, the seconds its compile jobs took (summed over all jobs:
# on an otherwise idle machine that is the compile CPU time) and its ten slowest units.
# Usage: scripts/build-time.sh [BUILD_DIR...]   (default: build build-san)
# Only the last run of each output counts; run it after a build from scratch for the whole figure.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build build-san
for dir in "$@"; do
    log="$dir/.ninja_log"
    if [ ! -f "$log" ]; then
        echo "$dir: no .ninja_log (not built with Ninja yet)"
        continue
    fi
    # Fields: start ms, end ms, mtime, output, hash. A later line for the same output replaces it.
    awk -v dir="$dir" -F '\t' '
        NR > 1 && $4 ~ /\.o$/ { took[$4] = ($2 - $1) / 1000.0 }
        END {
            n = 0; total = 0
            for (o in took) { total += took[o]; n++ }
            printf "%s: %d units, %.0f compile seconds\n", dir, n, total
        }' "$log"
    awk -F '\t' 'NR > 1 && $4 ~ /\.o$/ { took[$4] = ($2 - $1) / 1000.0 }
        END { for (o in took) printf "%8.1f s  %s\n", took[o], o }' "$log" | sort -rn | head -10
done
