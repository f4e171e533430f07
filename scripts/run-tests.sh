#!/bin/sh
# Runs the native model tests, the fuzz corpus replay, then the Win32 tests
# under a warm Wine server. The verdict is ctest's exit status for each run;
# the closing line gives the totals over them all ("N passed, N failed" alone
# on a line): native test cases one by one, fuzz harnesses and Win32 test
# programs whole.
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$KWIL_ROOT" || exit 1
JOBS=$(nproc 2>/dev/null || echo 2)
LOG=build/test-summary.log
mkdir -p build

# Runs ctest on a build tree with its output shown and kept in $2;
# returns ctest's own exit status.
run_ctest() {
    rc_file=$2.rc
    echo 1 > "$rc_file"
    { ctest --test-dir "$1" --output-on-failure -j "$JOBS"; echo $? > "$rc_file"; } | tee "$2"
    return "$(cat "$rc_file")"
}

echo "== native model tests"
run_ctest build/native "$LOG.native"
native_rc=$?

echo "== fuzz corpus replay"
run_ctest build/fuzz "$LOG.fuzz"
fuzz_rc=$?

sh scripts/wine-prefix.sh || exit 1
sh scripts/wine-start.sh
echo "== Win32 tests under Wine"
run_ctest build/win "$LOG.win"
win_rc=$?
sh scripts/wine-stop.sh

# Totals from each run's "N% tests passed, F tests failed out of T".
total=0
failed=0
for f in "$LOG.native" "$LOG.fuzz" "$LOG.win"; do
    line=$(grep "tests failed out of" "$f" | tail -n 1)
    t=$(echo "$line" | sed -n 's/.*out of \([0-9]*\).*/\1/p')
    n=$(echo "$line" | sed -n 's/.* \([0-9]*\) tests failed.*/\1/p')
    [ -n "$t" ] || { t=0; n=0; }
    total=$((total + t))
    failed=$((failed + n))
done
echo "native: ctest exit $native_rc; fuzz replay: ctest exit $fuzz_rc; Win32: ctest exit $win_rc"
echo "$((total - failed)) passed, $failed failed"
[ "$native_rc" = 0 ] && [ "$fuzz_rc" = 0 ] && [ "$win_rc" = 0 ]
