#!/bin/sh
# Runs the native model tests, then the Win32 tests under a warm Wine server.
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$KWIL_ROOT" || exit 1
JOBS=$(nproc 2>/dev/null || echo 2)

echo "== native model tests"
ctest --test-dir build/native --output-on-failure -j "$JOBS"
native=$?

sh scripts/wine-prefix.sh || exit 1
sh scripts/wine-start.sh
echo "== Win32 tests under Wine"
ctest --test-dir build/win --output-on-failure -j "$JOBS"
win=$?
sh scripts/wine-stop.sh

echo "native: $([ $native = 0 ] && echo passed || echo FAILED), win32: $([ $win = 0 ] && echo passed || echo FAILED)"
[ $native = 0 ] && [ $win = 0 ]
