#!/bin/sh
# Runs every fuzz harness for FUZZ_SECONDS (60 by default) and prints its
# executions and findings. Each harness starts from the seed corpus
# (fuzz/corpus/<name>) and its own working corpus (build/fuzz/work/<name>,
# kept between runs); a finding stops libFuzzer, so the harness is started
# again for the time left. Findings land in build/fuzz/findings/<name>/.
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$KWIL_ROOT" || exit 1
SECONDS_EACH=${FUZZ_SECONDS:-60}
MAX_FINDINGS=10 # per harness: past that it is the same fault met again
BUILD=build/fuzz
total_findings=0

for harness in "$BUILD"/*_fuzz; do
    [ -x "$harness" ] || continue
    name=$(basename "$harness" _fuzz)
    work="$BUILD/work/$name"
    found="$BUILD/findings/$name"
    log="$BUILD/logs/$name.log"
    mkdir -p "$work" "$found" "$BUILD/logs"
    : > "$log"
    before=$(ls "$found" | wc -l)
    runs=0
    end=$(( $(date +%s) + SECONDS_EACH ))
    while :; do
        left=$(( end - $(date +%s) ))
        [ "$left" -gt 0 ] || break
        "$harness" -max_total_time="$left" -print_final_stats=1 -artifact_prefix="$found/" \
            "$work" "fuzz/corpus/$name" >>"$log" 2>&1
        rc=$?
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        runs=$(( runs + ${n:-0} ))
        # Count each run's units once: mark the line as taken.
        sed -i 's/^stat::number_of_executed_units:/stat::counted_units:/' "$log"
        [ "$rc" = 0 ] && break
        [ $(( $(ls "$found" | wc -l) - before )) -ge $MAX_FINDINGS ] && break
    done
    findings=$(( $(ls "$found" | wc -l) - before ))
    total_findings=$(( total_findings + findings ))
    printf '%-16s %10d executions in %ss, %d findings\n' "$name" "$runs" "$SECONDS_EACH" "$findings"
done
[ "$total_findings" = 0 ] || echo "findings: $total_findings (inputs in $BUILD/findings/, logs in $BUILD/logs/)"
[ "$total_findings" = 0 ]
