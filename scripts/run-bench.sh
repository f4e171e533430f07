#!/bin/sh
# Runs every benchmark program: native ones from build/bench-native, Windows
# ones (built into build/bin) under Wine. Each prints its own ratios.
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$KWIL_ROOT" || exit 1
status=0
for b in build/bench-native/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" || status=1
done
found=
for b in build/bin/*_bench.exe; do
    [ -f "$b" ] || continue
    found=1
done
if [ -n "$found" ]; then
    sh scripts/wine-prefix.sh || exit 1
    sh scripts/wine-start.sh
    mkdir -p build/benchrun
    for b in build/bin/*_bench.exe; do
        echo "== $(basename "$b")"
        (cd build/benchrun && sh "$KWIL_ROOT/scripts/wine-run.sh" "$KWIL_ROOT/$b") || status=1
    done
    sh scripts/wine-stop.sh
fi
exit $status
