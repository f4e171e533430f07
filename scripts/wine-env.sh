# Sourced: the Wine environment of the build tree (a 32-bit prefix inside build/).
ROOT=$(cd "$(dirname "$0")/.." 2>/dev/null && pwd)
[ -n "$KWIL_ROOT" ] && ROOT=$KWIL_ROOT
export WINEPREFIX="${WINEPREFIX:-$ROOT/build/wineprefix}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
