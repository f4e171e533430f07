#!/bin/sh
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$KWIL_ROOT/scripts/wine-env.sh"
wineserver -k </dev/null >/dev/null 2>&1
exit 0
