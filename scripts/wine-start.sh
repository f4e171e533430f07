#!/bin/sh
# Starts a warm server and Wine's services with their output off every pipe,
# so that nothing Wine leaves running holds the test runner's output open.
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$KWIL_ROOT/scripts/wine-env.sh"
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
exit 0
