#!/usr/bin/env bash
# Builds every fuzz target (fuzz/<name>/ makes fuzz_<name>) with clang and runs
# each for a bounded time: fuzz/run.sh [seconds per target, default 30].
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-30}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
WORK=${TMPDIR:-/tmp}/qx-fuzz
# Undefined behaviour stops a run as a fault would, rather than scrolling by.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
cmake -S . -B "$BUILD_DIR" -DQX_FUZZ=ON -DQX_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
for dir in fuzz/*/; do
    name=fuzz_$(basename "$dir")
    cmake --build "$BUILD_DIR" --target "$name" -j"$(nproc)" >/dev/null
    mkdir -p "$WORK/$name"
    # A target's own corpus/ (inputs that once failed, seeds) is read, never written.
    seeds=()
    if [ -d "${dir}corpus" ]; then seeds=("${dir}corpus"); fi
    # Pieces a target's inputs are made of, where it names them.
    dict=()
    for d in "${dir}"*.dict; do [ -f "$d" ] && dict+=("-dict=$d"); done
    echo "== $name for ${SECONDS_EACH}s"
    log="$WORK/$name.log"
    status=0
    "$BUILD_DIR/$name" "${dict[@]}" -max_total_time="$SECONDS_EACH" -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="$WORK/$name-" "$WORK/$name" "${seeds[@]}" >"$log" 2>&1 || status=$?
    grep -E "^Done|ERROR|SUMMARY|stat::number_of_executed_units" "$log" || true
    if [ "$status" -ne 0 ]; then
        echo "$name found a fault (exit $status): see $log and $WORK/$name-*" >&2
        exit 1
    fi
done
