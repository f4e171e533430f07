#!/bin/sh
# Installs what the build and the tests need, when something is missing.
# As root on Debian it installs the packages; otherwise it names them.
set -e

PKGS="wine wine32:i386 wine64 g++-mingw-w64-i686-posix binutils-mingw-w64-i686 cmake make g++ googletest libgtest-dev xvfb xauth imagemagick clang libfuzzer-14-dev lld llvm zip unzip"

missing() {
    command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1 || return 0
    command -v i686-w64-mingw32-windres >/dev/null 2>&1 || return 0
    command -v wine >/dev/null 2>&1 || return 0
    command -v cmake >/dev/null 2>&1 || return 0
    command -v g++ >/dev/null 2>&1 || return 0
    command -v Xvfb >/dev/null 2>&1 || return 0
    command -v clang >/dev/null 2>&1 || return 0
    command -v lld-link >/dev/null 2>&1 || return 0
    command -v llvm-dlltool >/dev/null 2>&1 || return 0
    command -v zip >/dev/null 2>&1 || return 0
    command -v unzip >/dev/null 2>&1 || return 0
    [ -f /usr/src/googletest/CMakeLists.txt ] || return 0
    dpkg -s wine32:i386 >/dev/null 2>&1 || return 0
    command -v clang++ >/dev/null 2>&1 || return 0
    dpkg -s libfuzzer-14-dev >/dev/null 2>&1 || return 0
    return 1
}

missing || exit 0

if [ "$(id -u)" != 0 ]; then
    echo "bootstrap: missing build tools. As root, run:" >&2
    echo "  dpkg --add-architecture i386 && apt-get update && apt-get install $PKGS" >&2
    exit 1
fi

echo "bootstrap: installing $PKGS"
export DEBIAN_FRONTEND=noninteractive
dpkg --add-architecture i386
apt-get update -q
apt-get install -y -q --no-install-recommends $PKGS
