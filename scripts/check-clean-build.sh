#!/bin/sh
# Builds fresh clones of this repository several times in a row with full
# parallelism, the package included; every build must pass. Catches build
# rules that race.
#   sh scripts/check-clean-build.sh [ROUNDS]   (default 5)
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-5}
JOBS=$(nproc 2>/dev/null || echo 2)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
sh "$ROOT/scripts/bootstrap.sh"
i=1
while [ "$i" -le "$ROUNDS" ]; do
    rm -rf "$WORK/clone"
    git clone -q "$ROOT" "$WORK/clone"
    if ! make -C "$WORK/clone" -s win native dist JOBS="$JOBS" >"$WORK/build.log" 2>&1; then
        tail -n 30 "$WORK/build.log"
        echo "clean build $i of $ROUNDS: FAILED"
        exit 1
    fi
    echo "clean build $i of $ROUNDS: ok"
    i=$((i + 1))
done
