#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang and libFuzzer in BUILD and runs each for SECONDS,
# several at once, then names the targets that found a crash and where the inputs are.
#   scripts/fuzz.sh [SECONDS] [BUILD] [TARGET...]
# Seeds come from fuzz/corpus/<name>/ and are only read; what the fuzzer adds goes to
# BUILD/fuzz-work/<name>/corpus/, kept from run to run; crashing inputs go to BUILD/crashes/<name>/.
# FUZZ_JOBS caps how many targets run at once (default: one per core).
set -euo pipefail

seconds=${1:-60}
build=${2:-build-fuzz}
shift $(($# < 2 ? $# : 2))
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ $# -gt 0 ]; then
    names=("$@")
else
    names=()
    for src in fuzz/*_fuzz.cpp; do
        n=$(basename "$src" .cpp)
        names+=("${n%_fuzz}")
    done
fi
[ ${#names[@]} -gt 0 ] || { echo "fuzz: no targets in fuzz/" >&2; exit 2; }

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
jobs=${FUZZ_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_FUZZ=ON \
    -DVESK_BENCH=OFF "${launcher[@]}" >/dev/null
targets=()
for n in "${names[@]}"; do targets+=("${n}_fuzz"); done
cmake --build "$build" -j "${BUILD_JOBS:-$jobs}" --target "${targets[@]}"

# One allocation past malloc_limit_mb is reported as a crash: no input of a few kilobytes needs 256 MB at once.
flags=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1)
run() {
    local n=$1 work="$build/fuzz-work/$1" crashes="$build/crashes/$1"
    rm -rf "$crashes" "$work/tmp" "$work/failed"
    mkdir -p "$crashes" "$work/corpus" "$work/tmp"
    local seeds=()
    [ -d "fuzz/corpus/$n" ] && seeds=("fuzz/corpus/$n")
    # The first folder takes the new inputs; the seeds are only read.
    if TMPDIR="$(cd "$work/tmp" && pwd)" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/${n}_fuzz" "${flags[@]}" -artifact_prefix="$crashes/" \
        "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1; then
        echo "fuzz: $n ran ${seconds}s, no crash ($(ls "$work/corpus" | wc -l) inputs in $work/corpus)"
    else
        touch "$work/failed"
        echo "fuzz: $n FAILED, see $work/log"
    fi
}

echo "fuzz: ${#names[@]} targets, ${seconds}s each, $jobs at once"
running=0
for n in "${names[@]}"; do
    run "$n" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

failed=()
for n in "${names[@]}"; do
    if [ -e "$build/fuzz-work/$n/failed" ] || [ -n "$(ls -A "$build/crashes/$n" 2>/dev/null)" ]; then
        failed+=("$n")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: crashes found by: ${failed[*]}"
    for n in "${failed[@]}"; do echo "  $build/crashes/$n/ ($(ls "$build/crashes/$n" | tr '\n' ' '))"; done
    echo "fuzz: replay one with $build/fuzz/<name>_fuzz <file>; docs/fuzzing.md says how it joins the corpus"
    exit 1
fi
echo "fuzz: no crashes"
