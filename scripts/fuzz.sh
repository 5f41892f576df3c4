#!/usr/bin/env bash
# Builds the libFuzzer programs of tests/fuzz (clang, a build tree of their own) and runs every
# target for a bounded time, side by side, from its corpus; fails on any finding (a crash, a read
# past a buffer, undefined behaviour, a leak or a hang). Findings are kept in <build>/fuzz-run/findings/.
# Usage: scripts/fuzz.sh [seconds per target (default 60)] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=${TESSIVAR_FUZZ_BUILD_DIR:-build-fuzz}
# TESSIVAR_FUZZ_JOBS: how many targets build and run at once (all cores by default).
jobs=${TESSIVAR_FUZZ_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIVAR_FUZZ=ON >/dev/null
cmake --build "$build" -j"$jobs" --target tessivar_fuzzers >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$build"/fuzz/fuzz_*; do
        [ -f "$program" ] && [ -x "$program" ] && targets+=("${program##*/fuzz_}")
    done
fi

run="$build/fuzz-run"
rm -rf "$run"
mkdir -p "$run/findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0

# New inputs go to a scratch folder; the committed corpus is only read.
fuzz_one() {
    local target=$1
    mkdir -p "$run/$target"
    local rc=0
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$run/findings/$target-" \
        "$run/$target" "tests/fuzz/corpus/$target" >"$run/$target.log" 2>&1 || rc=$?
    echo "$rc" >"$run/$target.rc"
}

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    fuzz_one "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    rc=$(cat "$run/$target.rc")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/$target.log" | tail -1)
    cover=$(grep -o 'cov: [0-9]*' "$run/$target.log" | tail -1 || true)
    if [ "$rc" -eq 0 ]; then
        printf '%-20s ok     %10s runs  %s\n' "$target" "${runs:-?}" "$cover"
    else
        printf '%-20s FAILED (exit %s), log %s\n' "$target" "$rc" "$run/$target.log"
        grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$run/$target.log" | head -20 || true
        failed=$((failed + 1))
    fi
done
if [ "$failed" -gt 0 ]; then
    echo "$failed of ${#targets[@]} fuzz targets found a fault; inputs in $run/findings/"
    exit 1
fi
echo "${#targets[@]} fuzz targets ran ${seconds} s each without a finding"
