#!/bin/sh
# Unpacks the package and builds two clients from its contents alone, then
# runs each beside the package's DLLs under Wine:
#   - C89 with mingw-w64 against include/ and lib/mingw/libKWIL.a;
#   - the Microsoft ABI (clang for i686-pc-windows-msvc, lld-link, no C
#     runtime) against include/ and lib/msvc/KWIL.lib.
#   run-clients.sh ZIP WORKDIR
set -e
ZIP=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
[ -f "$ZIP" ] || { echo "no package $ZIP (make dist)"; exit 1; }
rm -rf "$WORK"
mkdir -p "$WORK"
unzip -q "$ZIP" -d "$WORK"
PKG=$(echo "$WORK"/kwil-*)
status=0

run() {
    name=$1
    code=0
    (cd "$PKG/bin" && sh "$ROOT/scripts/wine-run.sh" "$name" > "../$name.out" 2>&1) || code=$?
    cat "$PKG/$name.out"
    if [ "$code" != 0 ] || ! grep -q "checks passed, 0 failed" "$PKG/$name.out"; then
        echo "$name: FAILED (exit $code)"
        status=1
    else
        echo "$name: ok"
    fi
}

echo "== the package's contents"
# Only what a client ships or builds against: no test, benchmark or demo.
unexpected=$(cd "$PKG" && find . -type f | sed 's|^\./||' | grep -vE '^(bin/(KWIL|CORDEX|HOSTENV)\.DLL|debug/(KWIL|CORDEX|HOSTENV)\.debug|include/(kwil|cordex|hostenv)\.h|lib/mingw/lib(KWIL|CORDEX|HOSTENV)\.a|lib/msvc/(KWIL|CORDEX|HOSTENV)\.lib|def/(KWIL|CORDEX|HOSTENV)\.def|tools/kwilfile\.exe|INTEGRATION\.md)$' || true)
[ -z "$unexpected" ] || { echo "unexpected in the package: $unexpected"; status=1; }
for lib in KWIL CORDEX HOSTENV; do
    # Stripped, naming its debug file; the debug file holds the debug information.
    if i686-w64-mingw32-objdump -h "$PKG/bin/$lib.DLL" | grep -q '\.debug_info'; then
        echo "$lib.DLL is not stripped"; status=1
    fi
    i686-w64-mingw32-objdump -s -j .gnu_debuglink "$PKG/bin/$lib.DLL" 2>/dev/null | grep -q "$lib.debug" \
        || { echo "$lib.DLL does not name $lib.debug"; status=1; }
    i686-w64-mingw32-objdump -h "$PKG/debug/$lib.debug" | grep -q '\.debug_info' \
        || { echo "$lib.debug holds no debug information"; status=1; }
done
[ $status = 0 ] && echo "contents: ok"

echo "== C89 client, mingw-w64, lib/mingw"
i686-w64-mingw32-gcc -std=c89 -pedantic -Wall -Wextra -Werror -I"$PKG/include" \
    "$HERE/client.c" -o "$PKG/bin/c_client.exe" -L"$PKG/lib/mingw" -lKWIL
run c_client.exe

echo "== Microsoft-ABI client, clang + lld-link, lib/msvc"
# The system's own import libraries for the few calls the client makes.
printf 'LIBRARY KERNEL32.dll\nEXPORTS\n    ExitProcess@4\n    GetStdHandle@4\n    WriteFile@20\n    lstrlenA@4\n    lstrcmpA@8\n' > "$WORK/kernel32.def"
printf 'LIBRARY USER32.dll\nEXPORTS\n    SetRect@20\n    wsprintfA\n' > "$WORK/user32.def"
llvm-dlltool -m i386 -d "$WORK/kernel32.def" -l "$WORK/kernel32.lib" -k
llvm-dlltool -m i386 -d "$WORK/user32.def" -l "$WORK/user32.lib" -k
# The platform headers are mingw-w64's (they need the GNU dialect and _X86_);
# calling convention, decoration and record layout are the Microsoft ABI's.
clang --target=i686-pc-windows-msvc -fgnuc-version=4.2.1 -D_X86_ -DKWIL_CLIENT_NO_CRT -O1 -Wall -Werror \
    -isystem /usr/i686-w64-mingw32/include -I"$PKG/include" -c "$HERE/client.c" -o "$WORK/msvc_client.obj"
lld-link /nologo /entry:ClientMain /subsystem:console /nodefaultlib "$WORK/msvc_client.obj" \
    "$PKG/lib/msvc/KWIL.lib" "$WORK/kernel32.lib" "$WORK/user32.lib" /out:"$PKG/bin/msvc_client.exe"
run msvc_client.exe
exit $status
