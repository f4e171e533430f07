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
        case "$b" in
        */first_dialog_bench.exe)
            # Load times depend on the image: measure the DLLs as they ship
            # (stripped, from make dist), against the reference stripped too.
            shipped=build/benchrun/shipped
            rm -rf "$shipped" && mkdir -p "$shipped"
            cp "$b" build/dist/kwil-*/bin/*.DLL "$shipped/" 2>/dev/null || { echo "no package: make dist"; status=1; continue; }
            i686-w64-mingw32-strip -o "$shipped/MINDLG.DLL" build/bin/MINDLG.DLL
            (cd "$shipped" && sh "$KWIL_ROOT/scripts/wine-run.sh" first_dialog_bench.exe) || status=1
            ;;
        *)
            (cd build/benchrun && sh "$KWIL_ROOT/scripts/wine-run.sh" "$KWIL_ROOT/$b") || status=1
            ;;
        esac
    done
    sh scripts/wine-stop.sh
fi
exit $status
