#!/bin/sh
# Creates the build tree's Wine prefix once, with the null graphics driver
# (no display needed), and lets that server session end before first use.
set -e
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$KWIL_ROOT/scripts/wine-env.sh"
[ -f "$WINEPREFIX/.kwil-ready-2" ] && exit 0
echo "wine-prefix: creating $WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
DISPLAY= wineboot -i </dev/null >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
# A program that faults ends at once with its exception code: the debugger
# started on an unhandled fault is one that does not exist.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d 'C:\windows\system32\kwil-no-debugger.exe %ld %ld' /f </dev/null >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f </dev/null >/dev/null 2>&1
wineserver -w
touch "$WINEPREFIX/.kwil-ready-2"
