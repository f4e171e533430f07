#!/bin/sh
# Runs the native model tests, the fuzz corpus replay, then the Win32 tests
# under a warm Wine server, and closes with one line of totals over them all.
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$KWIL_ROOT" || exit 1
JOBS=$(nproc 2>/dev/null || echo 2)
LOG=build/test-summary.log
: > "$LOG"

echo "== native model tests"
ctest --test-dir build/native --output-on-failure -j "$JOBS" | tee -a "$LOG"
native_rc=0
grep -q " 0 tests failed out of" "$LOG" || native_rc=1

echo "== fuzz corpus replay"
ctest --test-dir build/fuzz --output-on-failure -j "$JOBS" | tee "$LOG.fuzz"
fuzz_rc=0
grep -q " 0 tests failed out of" "$LOG.fuzz" || fuzz_rc=1

sh scripts/wine-prefix.sh || exit 1
sh scripts/wine-start.sh
echo "== Win32 tests under Wine"
ctest --test-dir build/win --output-on-failure -j "$JOBS" | tee "$LOG.win"
sh scripts/wine-stop.sh
win_rc=0
grep -q " 0 tests failed out of" "$LOG.win" || win_rc=1

# Totals: "N% tests passed, F tests failed out of T" from each run.
total=0
failed=0
for f in "$LOG" "$LOG.fuzz" "$LOG.win"; do
    line=$(grep "tests failed out of" "$f" | tail -n 1)
    t=$(echo "$line" | sed -n 's/.*out of \([0-9]*\).*/\1/p')
    n=$(echo "$line" | sed -n 's/.* \([0-9]*\) tests failed.*/\1/p')
    [ -n "$t" ] || { t=0; n=0; failed=$((failed + 1)); }
    total=$((total + t))
    failed=$((failed + n))
done
echo "test programs: $((total - failed)) passed, $failed failed"
[ $native_rc = 0 ] && [ $fuzz_rc = 0 ] && [ $win_rc = 0 ]
