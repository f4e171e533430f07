#!/bin/sh
# Runs the demo client. With a display: interactively. Without one: the
# scripted tour under a virtual X server, writing pictures and texts into
# build/demo/. The demo uses a Wine prefix of its own with the normal (X11)
# graphics driver, since the test prefix renders nothing.
KWIL_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$KWIL_ROOT" || exit 1
export WINEPREFIX="$KWIL_ROOT/build/wineprefix-demo"
. "$KWIL_ROOT/scripts/wine-env.sh"

if [ ! -f "$WINEPREFIX/.kwil-ready" ]; then
    echo "demo: creating $WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    # No window manager under the virtual server: Wine draws the frames itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.kwil-ready"
fi

# The demo's list tools write their files in its current directory.
mkdir -p build/demo-work
if [ -n "$DISPLAY" ] && [ -z "$KWIL_TOUR" ]; then
    cd build/demo-work && exec wine "$KWIL_ROOT/build/bin/kwildemo.exe"
fi

rm -rf build/demo build/demo-work && mkdir -p build/demo build/demo-work
XVFB_PID=
if [ -z "$DISPLAY" ]; then
    # The first display number no other X server holds, so two tours never share a screen.
    n=87
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    export DISPLAY=:$n
    Xvfb $DISPLAY -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
fi
wineserver -p </dev/null >/dev/null 2>&1
(cd build/demo-work && timeout 600 wine "$KWIL_ROOT/build/bin/kwildemo.exe" --tour 'Z:'"$(echo "$KWIL_ROOT/build/demo" | tr / '\\')" 2>/dev/null)
rc=$?
wineserver -k </dev/null >/dev/null 2>&1
[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
echo "demo: the tour wrote $(ls build/demo | wc -l) files into build/demo/"
exit $rc
