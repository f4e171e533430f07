#!/bin/sh
# Compiles the public headers (kwil.h, cordex.h, hostenv.h) as every C and
# C++ standard a client may use, with -Wall -Wextra -pedantic -Werror, for
# the 32-bit target (where the layout checks apply); then checks that a
# wrong layout is caught in each standard. Exit status: the failures.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CC=i686-w64-mingw32-gcc
CXX=i686-w64-mingw32-g++
INCLUDES="-I$ROOT/include -I$ROOT/cordex -I$ROOT/hostenv"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
printf '#include "kwil.h"\n#include "cordex.h"\n#include "hostenv.h"\nint kwil_header_check(void) { return (int)sizeof(RecordList); }\n' > "$WORK/h.c"
cp "$WORK/h.c" "$WORK/h.cpp"
# A wrong layout must not compile.
printf '#include "kwil.h"\nKWIL_LAYOUT(sizeof(RecordList) == 207, "deliberately wrong");\n' > "$WORK/bad.c"
cp "$WORK/bad.c" "$WORK/bad.cpp"
failed=0
check() { # compiler std source
    if $1 -std=$2 -Wall -Wextra -pedantic -Werror $INCLUDES -c "$WORK/$3" -o "$WORK/out.o" 2> "$WORK/log"; then
        echo "header as $2: ok"
    else
        echo "header as $2: FAILED"; head -n 20 "$WORK/log"; failed=$((failed + 1))
    fi
    if $1 -std=$2 $INCLUDES -c "$WORK/bad.${3##*.}" -o "$WORK/out.o" 2> /dev/null; then
        echo "header as $2: a wrong layout compiled"; failed=$((failed + 1))
    fi
}
for std in c89 c99 c11 c17; do check $CC $std h.c; done
for std in c++98 c++11 c++17 c++20; do check $CXX $std h.cpp; done
exit $failed
