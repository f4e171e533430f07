#!/bin/sh
# Builds the README's client example from the README's own text (its first
# ```c block, when that block is a whole program; until then the program in
# docs/client_example.c) against the package alone, runs it under Wine with
# a driver that presses OK in its dialog, and checks what it printed.
#   run-example.sh ZIP WORKDIR
set -e
ZIP=$1
WORK=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$ZIP" ] || { echo "no package $ZIP (make dist)"; exit 1; }
rm -rf "$WORK"
mkdir -p "$WORK"
unzip -q "$ZIP" -d "$WORK"
PKG=$(echo "$WORK"/kwil-*)

awk '/^```c[ \t]*$/ && !done { inside = 1; next } inside && /^```/ { inside = 0; done = 1; next } inside { print }' \
    "$ROOT/README.md" > "$WORK/readme_example.c"
if grep -q "main(" "$WORK/readme_example.c"; then
    SOURCE="$WORK/readme_example.c"
    echo "example: the README's first c block"
else
    SOURCE="$ROOT/docs/client_example.c"
    echo "example: docs/client_example.c (the README's first c block is not a whole program)"
fi

i686-w64-mingw32-gcc -std=c99 -Wall -Wextra -Werror -I"$PKG/include" "$SOURCE" \
    -o "$PKG/bin/client_example.exe" -L"$PKG/lib/mingw" -lKWIL -lHOSTENV
i686-w64-mingw32-gcc -std=c89 -Wall -Wextra -Werror "$ROOT/tests/readme/example_driver.c" \
    -o "$PKG/bin/example_driver.exe"

code=0
(cd "$PKG/bin" && sh "$ROOT/scripts/wine-run.sh" example_driver.exe client_example.exe > "$WORK/out.txt" 2>&1) || code=$?
tr -d '\r' < "$WORK/out.txt" > "$WORK/out.lf"
cat "$WORK/out.lf"
status=0
[ "$code" = 0 ] || { echo "example: exit $code (90: no dialog, 91: did not end)"; status=1; }
for expected in "English: READY" "Print Aborted on copy 3" "new request: ML*"; do
    grep -qF "$expected" "$WORK/out.lf" || { echo "example: no line with \"$expected\""; status=1; }
done
grep -q "^French: ." "$WORK/out.lf" && ! grep -q "^French: READY" "$WORK/out.lf" || { echo "example: no French text"; status=1; }
[ $status = 0 ] && echo "example: ok"
exit $status
