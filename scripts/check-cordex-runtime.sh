#!/bin/sh
# CORDEX.DLL carries no C++ runtime: none of libstdc++'s or the C++ ABI's
# symbols (exceptions, RTTI, guarded statics, std::) is linked into it, and
# it imports no runtime DLL but msvcrt.
#   check-cordex-runtime.sh CORDEX.DLL   (the unstripped build output)
DLL=$1
[ -f "$DLL" ] || { echo "no $DLL"; exit 1; }
found=$(i686-w64-mingw32-nm "$DLL" 2>/dev/null | grep -E '__gxx_personality|___cxa_|__ZNSt|__ZSt|__ZTI|__ZTS|_Unwind_Resume' | head -n 10)
imports=$(i686-w64-mingw32-objdump -p "$DLL" | sed -n 's/.*DLL Name: //p' | grep -viE '^(kernel32|user32|gdi32|msvcrt|comdlg32|comctl32|shell32|advapi32)\.dll$')
status=0
[ -z "$found" ] || { echo "CORDEX.DLL holds C++ runtime symbols:"; echo "$found"; status=1; }
[ -z "$imports" ] || { echo "CORDEX.DLL imports runtime DLLs: $imports"; status=1; }
[ $status = 0 ] && echo "CORDEX.DLL: no C++ runtime"
exit $status
