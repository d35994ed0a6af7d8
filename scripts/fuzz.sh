#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build at once for the given number of seconds, each from
# its seeds in tests/data/fuzz (the corpus grows in the build folder, not in the tree), and
# prints the executions of each. Fails when a target found anything; its input is kept under
# the build folder's artifacts.
set -euo pipefail

build=$1
seconds=${2:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
declare -A seeds=(
    [RegFileParseFuzzer]=regfile [RegFileRoundTripFuzzer]=regfile
    [SchemeFileFuzzer]=scheme [IndicatorTextFuzzer]=indicator
)
mkdir -p "$build/artifacts"
pids=()
for target in "${!seeds[@]}"; do
    mkdir -p "$build/corpus/$target"
    "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$root/tests/data/fuzz/${seeds[$target]}" \
        >"$build/$target.log" 2>&1 &
    pids+=("$!:$target")
done
failed=0
for entry in "${pids[@]}"; do
    pid=${entry%%:*} target=${entry#*:}
    if wait "$pid"; then result=clean; else result=FOUND; failed=1; fi
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$build/$target.log")
    printf '%-24s %12s executions in %s s: %s\n' "$target" "${runs:-?}" "$seconds" "$result"
    [ "$result" = clean ] || tail -n 30 "$build/$target.log"
done
exit "$failed"
