#!/bin/sh
# Writes build/dist/kwil-<version>.zip: what a client ships and builds
# against, and nothing else (no tests, no benchmarks, no demo). Run after the
# Windows build (make dist does both).
#   DLLs stripped, their debug information in debug/*.debug (linked by
#   .gnu_debuglink); headers; mingw and Microsoft import libraries; the .def
#   files; the integration guide, its export lists taken from the headers.
set -e
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$KWIL_ROOT"
BIN=build/bin
VERSION=$(sed -n 's/^project(kwil VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$VERSION" ] || { echo "dist: no version in CMakeLists.txt" >&2; exit 1; }
NAME=kwil-$VERSION
OUT=build/dist
STAGE=$OUT/$NAME
OBJCOPY=i686-w64-mingw32-objcopy
STRIP=i686-w64-mingw32-strip
LLVM_DLLTOOL=$(command -v llvm-dlltool || command -v llvm-dlltool-14 || true)
[ -n "$LLVM_DLLTOOL" ] || { echo "dist: llvm-dlltool missing (Debian package llvm)" >&2; exit 1; }
for f in KWIL.DLL CORDEX.DLL HOSTENV.DLL KWIL.def libKWIL.a libCORDEX.a libHOSTENV.a; do
    [ -f "$BIN/$f" ] || { echo "dist: $BIN/$f missing: build first (make)" >&2; exit 1; }
done

rm -rf "$STAGE" "$OUT/$NAME.zip"
mkdir -p "$STAGE/bin" "$STAGE/debug" "$STAGE/include" "$STAGE/lib/mingw" "$STAGE/lib/msvc" "$STAGE/def"

cp "$BIN/KWIL.def" "$STAGE/def/KWIL.def"
cp cordex/cordex.def "$STAGE/def/CORDEX.def"
cp hostenv/hostenv.def "$STAGE/def/HOSTENV.def"

for lib in KWIL CORDEX HOSTENV; do
    # Debug information apart; the stripped DLL names it (and its checksum).
    $OBJCOPY --only-keep-debug "$BIN/$lib.DLL" "$STAGE/debug/$lib.debug"
    $STRIP --strip-all -o "$STAGE/bin/$lib.DLL" "$BIN/$lib.DLL"
    (cd "$STAGE/debug" && $OBJCOPY --add-gnu-debuglink="$lib.debug" "../bin/$lib.DLL")
    cp "$BIN/lib$lib.a" "$STAGE/lib/mingw/lib$lib.a"
    # Microsoft x86 import library: the decorated names a compiler emits
    # (_Name@n) bound to the undecorated exports (-k).
    "$LLVM_DLLTOOL" -m i386 -d "$STAGE/def/$lib.def" -l "$STAGE/lib/msvc/$lib.lib" -k
done

cp include/kwil.h cordex/cordex.h hostenv/hostenv.h "$STAGE/include/"

# The file inspector for the people who support the client (a console program).
mkdir -p "$STAGE/tools"
$STRIP --strip-all -o "$STAGE/tools/kwilfile.exe" "$BIN/kwilfile.exe"

# The guide: the hand-written text with the export lists of the headers.
awk -f scripts/header-guide.awk include/kwil.h > "$OUT/kwil.part"
awk -f scripts/header-guide.awk cordex/cordex.h > "$OUT/cordex.part"
awk -f scripts/header-guide.awk hostenv/hostenv.h > "$OUT/hostenv.part"
awk -v version="$VERSION" -v kwil="$OUT/kwil.part" -v cordex="$OUT/cordex.part" -v hostenv="$OUT/hostenv.part" '
    function include(file,   line) { while ((getline line < file) > 0) print line; close(file) }
    /@KWIL_EXPORTS@/ { include(kwil); next }
    /@CORDEX_EXPORTS@/ { include(cordex); next }
    /@HOSTENV_EXPORTS@/ { include(hostenv); next }
    { gsub(/@VERSION@/, version); print }
' docs/integration.md > "$STAGE/INTEGRATION.md"
rm -f "$OUT/kwil.part" "$OUT/cordex.part" "$OUT/hostenv.part"

# Every export of each table appears in the guide.
missing=0
for def in "$STAGE"/def/*.def; do
    for name in $(grep -v "^[ \t]*\(LIBRARY\|EXPORTS\)" "$def" | sed -n 's/^[ \t]*\([A-Za-z_][A-Za-z_0-9]*\)\(@[0-9]*\)\{0,1\}[ \t]*$/\1/p'); do
        if ! grep -q "\`[^\`]* $name(" "$STAGE/INTEGRATION.md"; then
            echo "dist: $name ($(basename "$def")) has no prototype in its header, so not in the guide" >&2
            missing=1
        fi
    done
done

(cd "$OUT" && zip -qr "$NAME.zip" "$NAME")
echo "dist: $OUT/$NAME.zip ($(cd "$STAGE" && find . -type f | wc -l) files)"
exit $missing
