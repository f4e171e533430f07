#!/bin/sh
# Runs a Windows program of the build under the build tree's Wine prefix.
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$KWIL_ROOT/scripts/wine-env.sh"
exec wine "$@"
